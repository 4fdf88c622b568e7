// Where the 320x200 picture of mode 13h goes on a terminal that shows pixels: a monitor showed it
// as 4:3, so it takes the largest 4:3 size that fits the terminal's pixel area, at the top left,
// each pixel the source pixel under its centre.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/terminal/picture/terminal_answers.h"
#include "platform/vga/vga.h"

namespace platform::terminal::picture {

// Four times the PC's picture each way is more than a screen shows; the cap keeps a bogus
// reported size from costing more than a few megabytes a frame.
inline constexpr PixelSize kMaxPixelPicture{4 * 4 * kPictureHeight / 3, 4 * kPictureHeight};

// The largest 4:3 size within `area` (and kMaxPixelPicture); empty when `area` is.
PixelSize FitPixels(PixelSize area);

// The picture's pixels at `size`, row by row, as DAC indexes.
struct ScaledPicture {
  PixelSize size;
  std::vector<std::uint8_t> pixels;
  std::vector<int> sourceColumns;  // for each column of `size`, the picture's column
  std::vector<int> sourceRows;
};
void ScalePicture(const std::array<std::uint8_t, kPictureBytes>& picture, PixelSize size, ScaledPicture& out);

}  // namespace platform::terminal::picture
