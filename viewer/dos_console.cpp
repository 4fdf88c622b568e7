#include "viewer/dos_console.h"

#include "platform/dos/device_console_io.h"
#include "platform/program_exit.h"
#include "platform/text/cp437.h"

namespace viewer {
namespace {

bool InGraphicsMode(const DosConsole& console) {
  return console.machine.vga.mode() == platform::kGraphicsMode;
}

// The controls the BIOS teletype acts on, and the tab the terminal expands as DOS did. Every
// other code was a glyph on the PC's screen; sent raw, an Escape in a file name of the listing
// could drive the terminal.
bool TerminalActsOn(std::uint8_t code) {
  return code == '\a' || code == '\b' || code == '\t' || code == '\n' || code == '\r';
}

// What the user sees: the picture in mode 13h, else the terminal. Terminals speak UTF-8, so
// characters above 127 and control codes go out as the glyphs code page 437 gives them.
void ShowOnScreen(DosConsole& console, std::string_view bytes) {
  if (InGraphicsMode(console)) {
    TeletypeWrite(console.teletype, console.machine.vga, console.machine.speaker, bytes);
    console.host.Present();
    return;
  }
  std::string out;
  for (char byte : bytes) {
    const auto code = static_cast<std::uint8_t>(byte);
    if ((code >= 0x20 && code < 0x80) || TerminalActsOn(code)) {
      out += byte;
    } else {
      platform::AppendUtf8(out, platform::GlyphOf(code));
    }
  }
  console.ports.WriteTerminal(out);
}

void WriteBytes(DosConsole& console, std::string_view bytes) {
  if (console.streams.outputRedirected) {
    console.ports.WriteRedirected(bytes);
  } else {
    ShowOnScreen(console, bytes);
  }
}

platform::KeyCode NextKey(DosConsole& console) {
  platform::Keyboard& keyboard = console.machine.keyboard;
  while (keyboard.Empty()) console.host.AwaitInput(platform::kIdlePollWait);
  return *keyboard.Take();
}

// DOS's buffered input: echo, Backspace, Escape to start again on a new line, a beep when the
// line is full; control characters are kept and shown as ^X.
void EditLine(DosConsole& console, std::string& line, std::uint8_t character) {
  if (character == '\b') {
    if (line.empty()) return;
    const bool wide = static_cast<std::uint8_t>(line.back()) < 0x20;
    line.pop_back();
    return ShowOnScreen(console, wide ? "\b \b\b \b" : "\b \b");
  }
  if (character == 0x1B) {
    line.clear();
    return ShowOnScreen(console, "\\\r\n");
  }
  if (line.size() >= platform::dos::kMaxInputLine) return ShowOnScreen(console, "\a");
  line += static_cast<char>(character);
  if (character < 0x20) return ShowOnScreen(console, std::string{'^', static_cast<char>(character + '@')});
  ShowOnScreen(console, std::string(1, static_cast<char>(character)));
}

std::string ReadConsoleLine(DosConsole& console) {
  std::string line;
  for (;;) {
    const std::uint8_t character = platform::CharacterOf(NextKey(console));
    if (character == '\r') break;
    if (character == 0x03) {
      ShowOnScreen(console, "^C\r\n");
      platform::ExitProgram(0);
    }
    if (character != 0) EditLine(console, line, character);  // keys without a character do nothing
  }
  ShowOnScreen(console, "\r\n");
  return line;
}

std::optional<std::string> ReadRedirectedLine(DosConsole& console) {
  std::string line;
  bool any = false;
  while (std::optional<char> byte = console.ports.ReadRedirected()) {
    any = true;
    if (*byte == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    line += *byte;
  }
  if (!any) return std::nullopt;
  return line;
}

}  // namespace

void WriteText(DosConsole& console, std::string_view text) {
  if (console.streams.outputRedirected) return console.ports.WriteRedirected(text);
  std::string dos;
  for (char c : text) {
    if (c == '\n') dos += '\r';
    dos += c;
  }
  ShowOnScreen(console, dos);
}

void WriteLine(DosConsole& console, std::string_view text) {
  WriteText(console, text);
  WriteText(console, "\n");
}

std::optional<std::string> ReadLine(DosConsole& console) {
  if (console.streams.inputRedirected) return ReadRedirectedLine(console);
  return ReadConsoleLine(console);
}

void DosConsoleIo::Write(std::string_view bytes) { WriteBytes(console_, bytes); }

bool DosConsoleIo::ReadLine(std::string& line) {
  std::optional<std::string> read = viewer::ReadLine(console_);
  if (!read) return false;
  line = std::move(*read);
  return true;
}

// cls clears what the user sees; a redirected output gets nothing.
void DosConsoleIo::ClearScreen() {
  if (console_.streams.outputRedirected) return;
  if (InGraphicsMode(console_)) {
    console_.machine.vga.picture().fill(0);
    console_.teletype = {.modeVersion = console_.machine.vga.modeVersion()};
    console_.machine.vga.MarkPictureChanged();
    return console_.host.Present();
  }
  console_.ports.ClearTerminal();
}

}  // namespace viewer
