// The 8x16 glyphs of code page 437 as the VGA drew them in its 80x25 text mode, one byte per
// scan line, bit 7 the leftmost pixel. The table is made at build time from a Debian font.
#pragma once

#include <array>
#include <cstdint>

namespace screenshot {

inline constexpr int kFontGlyphs = 256;
inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

extern const std::array<std::uint8_t, kFontGlyphs * kGlyphHeight> kCp437Font;

}  // namespace screenshot
