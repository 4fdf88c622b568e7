// A picture of DAC indexes as a sixel image: one colour register per DAC entry it uses, set to
// that entry's colour (exactly, as far as sixel's percentages go; no dithering), six pixel rows
// a band, runs of a sixel repeated. Pixels left out stay as they were on the screen (P2=1).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/vga/vga.h"

namespace platform::terminal::picture {

class SixelEncoder {
 public:
  // Appends the sixel image of the `height` rows of `width` pixels in `pixels`.
  void Encode(std::span<const std::uint8_t> pixels, int width, int height,
              const std::array<DacColor, 256>& dac, std::string& out);

 private:
  void EncodeBand(const std::uint8_t* rows, int width, int count, std::string& out);

  std::vector<std::uint8_t> bits_;  // 256 x width: the sixel of each colour in a band
  std::array<int, 256> first_{};    // each colour's first and last column in the band
  std::array<int, 256> last_{};
  std::vector<std::uint8_t> colors_;  // the colours in the band, as they were met
  std::array<bool, 256> inBand_{};
};

}  // namespace platform::terminal::picture
