// Mode 13h's picture in real pixels, at the top left of the terminal's alternate screen: as a
// sixel image or in the kitty graphics protocol. The renderer keeps the picture as it scaled it
// last and the DAC it drew with, so a frame sends nothing when neither changed; in sixel only
// the rows of cells that changed are drawn again (an image starts at a cell), in kitty the
// image is replaced whole.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/host/terminal/picture/kitty_encoder.h"
#include "platform/host/terminal/picture/pixel_layout.h"
#include "platform/host/terminal/picture/sixel_encoder.h"
#include "platform/host/terminal/raw_terminal.h"
#include "platform/vga/vga.h"

namespace platform::terminal::picture {

enum class PixelProtocol { Sixel, Kitty };

struct DrawnPixels {
  bool screenKnown = false;  // until then the next render clears the screen and draws all
  TerminalSize terminal;
  ScaledPicture shown;  // what the terminal shows
  ScaledPicture next;
  std::array<DacColor, 256> dac{};
  SixelEncoder sixel;
  KittyEncoder kitty;
};

// What the terminal said of its pixels: a cell's size, and the largest image (0 when not said).
struct PixelGeometry {
  PixelSize cell;
  PixelSize limit;
};

// The picture's size in pixels on a terminal of `size`. A sixel image that reaches the last row
// would scroll the screen, so sixel leaves that row free.
PixelSize PixelArea(PixelProtocol protocol, TerminalSize size, PixelGeometry geometry);

// Appends the bytes that bring the terminal from `drawn` to the picture with the DAC's colours.
// A new size clears the screen and draws the picture whole.
void RenderPixels(PixelProtocol protocol, const std::array<std::uint8_t, kPictureBytes>& picture,
                  const std::array<DacColor, 256>& dac, TerminalSize size, PixelGeometry geometry,
                  DrawnPixels& drawn, std::string& out);

}  // namespace platform::terminal::picture
