#include "platform/host/terminal/picture/terminal_picture.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/host/terminal/terminal_host.h"
#include "platform/host/terminal/terminfo.h"
#include "platform/program_exit.h"
#include "platform/text/text_screen.h"

namespace platform::terminal::picture {

std::optional<ColorMode> PictureDepthFor(bool outputIsTerminal, TerminalSize size, TerminalColors colors,
                                         std::string& refusal) {
  if (!outputIsTerminal) {
    refusal = "standard output is not a terminal";
    return {};
  }
  if (size.rows < kSmallestPictureTerminal.rows || size.columns < kSmallestPictureTerminal.columns) {
    refusal = "the terminal is " + std::to_string(size.columns) + "x" + std::to_string(size.rows) +
              ", smaller than 40x13";
    return {};
  }
  if (colors.mode != ColorMode::Ansi16) return colors.mode;
  refusal = colors.count > 0 ? "the terminal has " + std::to_string(colors.count) + " colours, fewer than 256"
                             : "the terminal does not say that it has 256 colours";
  return {};
}

std::unique_ptr<TerminalPicture> TerminalPicture::Open(const RawTerminal* terminal, std::string& refusal) {
  if (terminal == nullptr) {
    refusal = "there is no terminal";
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  const TerminfoFacts facts = ReadTerminfo(term, -1);
  const TerminalColors colors{TraitsOf(term, std::getenv("COLORTERM"), facts).colorMode, facts.colors};
  const std::optional<ColorMode> depth =
      PictureDepthFor(isatty(STDOUT_FILENO) == 1, terminal->Size(), colors, refusal);
  if (!depth) return nullptr;
  return std::make_unique<TerminalPicture>(*depth);
}

void TerminalPicture::Present(const Vga& vga, TerminalSession& session) {
  const bool wasShowing = display_.showing;
  // A slow link (ssh) may still carry the last picture: while it does, newer pictures are not
  // drawn, and the one drawn next holds every change since, so playback keeps its pace and
  // frames are dropped instead.
  if (!unsent_.empty()) {
    unsent_.erase(0, session.terminal().WriteSome(unsent_));
    if (!unsent_.empty() && vga.mode() == kGraphicsMode) return;
  }
  out_.clear();
  const bool showing = PresentPicture(vga, session.terminal().Size(), display_, out_);
  if (showing && !wasShowing) session.terminal().SetClosingBytes(kLeavePictureScreen);
  if (showing) {
    unsent_ = out_;
    unsent_.erase(0, session.terminal().WriteSome(unsent_));
  } else {
    unsent_ += out_;
    session.Write(unsent_);
    unsent_.clear();
  }
  if (!showing && wasShowing) session.terminal().SetClosingBytes("");
  if (session.terminal().gone()) ExitProgram(0);  // the terminal hung up
}

}  // namespace platform::terminal::picture
