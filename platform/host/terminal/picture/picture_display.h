// Mode 13h shown on the terminal, following the VGA as a monitor followed the adapter: setting
// mode 13h switches the terminal to its alternate screen with the picture on it, every change of
// the picture, the DAC or the terminal's size is drawn there, and setting a text mode leaves it,
// bringing the terminal's own text back. No I/O: the bytes to send are appended to a string.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/terminal/picture/picture_renderer.h"
#include "platform/vga/vga.h"

namespace platform::terminal::picture {

struct PictureDisplay {
  ColorMode depth = ColorMode::TrueColor;
  bool showing = false;
  std::uint64_t pictureVersion = 0;  // what was drawn last
  std::uint64_t dacVersion = 0;
  DrawnPicture drawn;
};

// Brings the terminal up to date with `vga` on a terminal of `size`; returns whether the
// picture is showing, in which case nothing else may draw on the terminal.
bool PresentPicture(const Vga& vga, TerminalSize size, PictureDisplay& display, std::string& out);

}  // namespace platform::terminal::picture
