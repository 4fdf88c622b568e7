#include "platform/host/terminal/picture/picture_display.h"

namespace platform::terminal::picture {
namespace {

bool PictureChanged(const Vga& vga, TerminalSize size, const PictureDisplay& display) {
  return !display.drawn.screenKnown || vga.pictureVersion() != display.pictureVersion ||
         vga.dac.version() != display.dacVersion || display.drawn.layout.terminal != size;
}

void LeavePicture(PictureDisplay& display, std::string& out) {
  if (!display.showing) return;
  LeavePictureScreen(display.drawn, out);
  display.showing = false;
}

}  // namespace

bool PresentPicture(const Vga& vga, TerminalSize size, PictureDisplay& display, std::string& out) {
  if (vga.mode() != kGraphicsMode) {
    LeavePicture(display, out);
    return false;
  }
  if (!display.showing) {
    EnterPictureScreen(display.drawn, out);
    display.showing = true;
  }
  if (PictureChanged(vga, size, display)) {
    RenderPicture(vga.picture(), vga.dac.colors(), size, display.depth, display.drawn, out);
    display.pictureVersion = vga.pictureVersion();
    display.dacVersion = vga.dac.version();
  }
  return true;
}

}  // namespace platform::terminal::picture
