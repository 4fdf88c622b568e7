// What the window draws, worked out without SDL: the DAC's 6-bit colours widened to the 8 bits
// a window shows, the picture in those colours, and where a 4:3 picture fits in a window of
// any size (the 320x200 mode filled a 4:3 monitor, so its pixels were taller than wide).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/vga/vga.h"

namespace platform::window {

using ArgbPalette = std::array<std::uint32_t, 256>;

// Each 6-bit level v as (v << 2) | (v >> 4), so 0 stays black and 63 becomes full 255.
ArgbPalette WidenDac(const std::array<DacColor, 256>& colors);

// The picture's indices as 0xAARRGGBB pixels, `pitch` bytes from one row to the next.
void ConvertPicture(const std::array<std::uint8_t, kPictureBytes>& picture, const ArgbPalette& palette,
                    std::span<std::uint8_t> destination, int pitch);

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The largest 4:3 rectangle centred in a window of that size; black bars fill the rest.
Rect FitFourByThree(int windowWidth, int windowHeight);

}  // namespace platform::window
