#include "platform/host/picture/terminal_picture.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/host/terminal/terminal_host.h"
#include "platform/host/terminal/terminfo.h"
#include "platform/program_exit.h"
#include "platform/text/text_screen.h"

namespace platform::picture {

std::optional<ColorDepth> PictureDepthFor(bool outputIsTerminal, TerminalSize size,
                                          terminal::ColorMode colorMode) {
  if (!outputIsTerminal || size.rows < kTextRows || size.columns < kTextColumns) return {};
  if (colorMode == terminal::ColorMode::TrueColor) return ColorDepth::TrueColor;
  if (colorMode == terminal::ColorMode::Indexed256) return ColorDepth::Palette256;
  return {};
}

std::unique_ptr<TerminalPicture> TerminalPicture::Open(const terminal::RawTerminal& terminal) {
  const char* term = std::getenv("TERM");
  const terminal::TerminalTraits traits =
      terminal::TraitsOf(term, std::getenv("COLORTERM"), terminal::ReadTerminfo(term, -1));
  const std::optional<ColorDepth> depth =
      PictureDepthFor(isatty(STDOUT_FILENO) == 1, terminal.Size(), traits.colorMode);
  if (!depth) return nullptr;
  return std::make_unique<TerminalPicture>(*depth);
}

void TerminalPicture::Present(const Vga& vga, terminal::TerminalSession& session) {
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

}  // namespace platform::picture
