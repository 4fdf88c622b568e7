// Draws the 80x25 colour text screen as the VGA showed it: 8x16 glyphs of code page 437, the
// sixteen text colours (background from bits 4-6 of the attribute, bit 7 blinking, shown here
// in its visible phase) and the hardware cursor, when it is visible, in the cell's foreground.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/text/text_screen.h"

namespace screenshot {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The VGA's default text colours, 0 black to 15 white.
extern const std::array<Rgb, 16> kTextPalette;

// A picture of palette indexes into kTextPalette, row by row.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

inline constexpr int kImageWidth = platform::kTextColumns * 8;
inline constexpr int kImageHeight = platform::kTextRows * 16;

IndexedImage RenderTextScreen(const platform::TextScreen& screen);

}  // namespace screenshot
