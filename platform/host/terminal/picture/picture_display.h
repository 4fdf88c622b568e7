// Mode 13h shown on the terminal, following the VGA as a monitor followed the adapter: setting
// mode 13h switches the terminal to its alternate screen with the picture on it, every change of
// the picture, the DAC or the terminal's size is drawn there, and setting a text mode leaves it,
// bringing the terminal's own text back. The picture is drawn in cells of half blocks, as a
// sixel image or in the kitty graphics protocol. No I/O: the bytes to send are appended to a
// string.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/terminal/picture/picture_renderer.h"
#include "platform/host/terminal/picture/pixel_renderer.h"
#include "platform/vga/vga.h"

namespace platform::terminal::picture {

enum class PictureKind { Cells, Sixel, Kitty };

struct PictureDisplay {
  PictureKind kind = PictureKind::Cells;
  ColorMode depth = ColorMode::TrueColor;  // of the cells
  PixelGeometry geometry;                  // of sixel and kitty
  // Sixel terminals with fewer than 256 colour registers are given 256 while the picture shows.
  bool widenRegisters = false;
  bool showing = false;
  std::uint64_t pictureVersion = 0;  // what was drawn last
  std::uint64_t dacVersion = 0;
  DrawnPicture drawn;
  DrawnPixels pixels;
};

// Brings the terminal up to date with `vga` on a terminal of `size`; returns whether the
// picture is showing, in which case nothing else may draw on the terminal.
bool PresentPicture(const Vga& vga, TerminalSize size, PictureDisplay& display, std::string& out);

// What leaves the picture and gives the terminal back as it was: the kitty image deleted, the
// colour registers reset, the terminal's own screen. Also what every way out of the program
// writes while the picture shows.
std::string LeavingBytes(const PictureDisplay& display);

// The next present draws the picture whole, on the screen it is on.
void ForgetPicture(PictureDisplay& display);

}  // namespace platform::terminal::picture
