// A PC console font in the PSF formats the Linux console loads (version 1: 36 04, version 2:
// 72 B5 4A 86): the glyph bitmaps of an 8-pixel-wide font, one byte per scan line, in the
// order of the code page the font was drawn for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fonts {

struct PsfFont {
  int glyphCount = 0;
  int height = 0;                  // scan lines per glyph
  std::vector<std::uint8_t> rows;  // glyphCount * height bytes, bit 7 the leftmost pixel
};

// Reads an uncompressed PSF file of 8-pixel-wide glyphs; on failure says why in `error`.
std::optional<PsfFont> ParsePsf(std::string_view bytes, std::string& error);

}  // namespace fonts
