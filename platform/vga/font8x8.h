// The 8x8 glyphs of code page 437 that the BIOS drew text with in mode 13h, one byte per scan
// line, bit 7 the leftmost pixel. The table is made at build time from a Debian console font.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

inline constexpr int kGlyphSize = 8;

extern const std::array<std::uint8_t, 256 * kGlyphSize> kFont8x8;

}  // namespace platform
