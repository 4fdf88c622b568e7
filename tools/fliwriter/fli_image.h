// The pictures the writer takes: 320x200 colour indices and a DAC palette of 6-bit colours,
// the same shapes the viewer's mode 13h screen has.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace fliwriter {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;
inline constexpr int kPixels = kWidth * kHeight;

using Pixels = std::array<std::uint8_t, kPixels>;

struct Color {
  std::uint8_t red = 0, green = 0, blue = 0;  // 0..63
  friend bool operator==(const Color&, const Color&) = default;
};

using Palette = std::array<Color, 256>;

struct Image {
  Pixels pixels{};
  Palette palette{};
  friend bool operator==(const Image&, const Image&) = default;
};

using Bytes = std::vector<std::uint8_t>;

}  // namespace fliwriter
