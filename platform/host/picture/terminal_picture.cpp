#include "platform/host/picture/terminal_picture.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/host/terminal/terminal_host.h"
#include "platform/host/terminal/terminfo.h"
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
  out_.clear();
  const bool wasShowing = display_.showing;
  const bool showing = PresentPicture(vga, session.terminal().Size(), display_, out_);
  if (showing && !wasShowing) session.terminal().SetClosingBytes(kLeavePictureScreen);
  if (!out_.empty()) session.Write(out_);
  if (!showing && wasShowing) session.terminal().SetClosingBytes("");
}

}  // namespace platform::picture
