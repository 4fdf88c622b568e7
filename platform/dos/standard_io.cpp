#include "platform/dos/standard_io.h"

#include <algorithm>

#include "platform/dos/buffered_input.h"
#include "platform/program_exit.h"

namespace platform::dos {

// A long output (a `type` of a big file) is where a termination signal is looked at.
void StandardIo::Write(std::string_view bytes) {
  if (streams_.outputRedirected) {
    redirection_->Write(bytes);
  } else {
    console_.Write(bytes);
  }
  host_.CheckEnd();
}

void StandardIo::WriteGlyphs(std::string_view codes) {
  if (!streams_.outputRedirected) return console_.WriteGlyphs(codes);
  std::string shown(codes);
  std::replace_if(
      shown.begin(), shown.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x20; }, '?');
  redirection_->Write(shown);
}

LineRead StandardIo::ReadLine(std::string& line) {
  line.clear();
  return streams_.inputRedirected ? ReadRedirectedLine(line) : ReadConsoleLine(line);
}

void StandardIo::Clear() {
  if (!streams_.outputRedirected) console_.Clear();
}

void StandardIo::WriteText(std::string_view text) {
  if (streams_.outputRedirected) return redirection_->Write(text);
  std::string dos;
  for (char c : text) {
    if (c == '\n') dos += '\r';
    dos += c;
  }
  console_.Write(dos);
}

// The echo is for the one typing: it shows on the console even when output is redirected.
LineRead StandardIo::ReadConsoleLine(std::string& line) {
  for (;;) {
    while (machine_.keyboard.Empty()) host_.AwaitInput(kUntilInput);
    const InputStep step = TakeInputKey(line, *machine_.keyboard.Take(), lineBytes_);
    if (!step.echo.empty()) console_.Write(step.echo);
    if (step.state == LineState::Entered) return LineRead::Line;
    if (step.state == LineState::Broken) return LineRead::Break;
  }
}

LineRead StandardIo::ReadRedirectedLine(std::string& line) {
  bool any = false;
  bool returnKept = false;  // the last byte kept was a carriage return, maybe the line end's
  for (;;) {
    const std::optional<char> byte = redirection_->ReadByte();
    if (!byte && redirection_->Interrupted()) {
      host_.CheckEnd();  // a termination signal ends a read that blocks
      continue;
    }
    if (!byte) break;
    any = true;
    if (*byte == '\n') {
      if (returnKept) line.pop_back();
      return LineRead::Line;
    }
    returnKept = false;
    if (line.size() < lineBytes_) {
      line += *byte;
      returnKept = *byte == '\r';
    }
  }
  return any ? LineRead::Line : LineRead::End;
}

bool ReadLineOrBreak(ConsoleIo& io, std::string& line) {
  const LineRead read = io.ReadLine(line);
  if (read == LineRead::Break) ExitProgram(0);
  return read == LineRead::Line;
}

}  // namespace platform::dos
