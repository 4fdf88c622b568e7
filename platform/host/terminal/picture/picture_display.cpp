/*
 * Decides when the terminal enters, redraws and leaves the picture, and appends the bytes for it.
 * PresentPicture is called again and again with the current Vga and compares it with what
 * PictureDisplay remembers of the last drawing. The drawing itself is left to the cell or pixel
 * renderer, whose own state says what is on the screen.
 */
#include "platform/host/terminal/picture/picture_display.h"

namespace platform::terminal::picture {
namespace {

constexpr std::string_view kWidenRegisters = "\x1b[?1;3;256S";
constexpr std::string_view kResetRegisters = "\x1b[?1;2;0S";

bool ScreenKnown(const PictureDisplay& display) {
  return display.kind == PictureKind::Cells ? display.drawn.screenKnown : display.pixels.screenKnown;
}

// The size drawn last is read from the state of the renderer in use; PresentPicture itself records
// only the two versions.
bool PictureChanged(const Vga& vga, TerminalSize size, const PictureDisplay& display) {
  const TerminalSize drawnSize =
      display.kind == PictureKind::Cells ? display.drawn.layout.terminal : display.pixels.terminal;
  return !ScreenKnown(display) || vga.pictureVersion() != display.pictureVersion ||
         vga.dac.version() != display.dacVersion || drawnSize != size;
}

void EnterPicture(PictureDisplay& display, std::string& out) {
  EnterPictureScreen(display.drawn, out);
  if (display.widenRegisters) out += kWidenRegisters;
  // Without this a picture unchanged since it last showed would count as drawn already, and the
  // newly entered screen would stay empty.
  ForgetPicture(display);
  display.showing = true;
}

// The guard makes repeated presents in a text mode send nothing.
void LeavePicture(PictureDisplay& display, std::string& out) {
  if (!display.showing) return;
  out += LeavingBytes(display);
  ForgetPicture(display);
  display.showing = false;
}

void Render(const Vga& vga, TerminalSize size, PictureDisplay& display, std::string& out) {
  switch (display.kind) {
    case PictureKind::Cells:
      RenderPicture(vga.picture(), vga.dac.colors(), size, display.depth, display.drawn, out);
      return;
    case PictureKind::Sixel:
      RenderPixels(PixelProtocol::Sixel, vga.picture(), vga.dac.colors(), size, display.geometry,
                   display.pixels, out);
      return;
    case PictureKind::Kitty:
      RenderPixels(PixelProtocol::Kitty, vga.picture(), vga.dac.colors(), size, display.geometry,
                   display.pixels, out);
      return;
  }
}

}  // namespace

bool PresentPicture(const Vga& vga, TerminalSize size, PictureDisplay& display, std::string& out) {
  if (vga.mode() != kGraphicsMode) {
    LeavePicture(display, out);
    return false;
  }
  if (!display.showing) EnterPicture(display, out);
  if (PictureChanged(vga, size, display)) {
    Render(vga, size, display, out);
    display.pictureVersion = vga.pictureVersion();
    display.dacVersion = vga.dac.version();
  }
  return true;
}

// Changes no state, so LeavePicture has to clear `showing` itself. The image is deleted and the
// registers reset before the switch back to the terminal's own screen.
std::string LeavingBytes(const PictureDisplay& display) {
  std::string out;
  if (display.kind == PictureKind::Kitty) out += kKittyDelete;
  if (display.widenRegisters) out += kResetRegisters;
  return out += kLeavePictureScreen;
}

// Both renderers' states are cleared, so the caller need not look at `kind`.
void ForgetPicture(PictureDisplay& display) {
  ForgetDrawnPicture(display.drawn);
  display.pixels.screenKnown = false;
}

}  // namespace platform::terminal::picture
