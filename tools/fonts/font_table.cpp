#include "tools/fonts/font_table.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace fonts {
namespace {

constexpr int kGlyphs = 256;

struct OwnGlyph {
  int code;
  std::array<std::uint8_t, 8> rows;
};

// Where code page 437 has a cent sign, a yen sign and a right guillemet, code page 865 has
// others; the 8x8 font the BIOS used had these.
constexpr OwnGlyph kCp437Over865[] = {
    {0x9B, {0x18, 0x18, 0x7E, 0xC0, 0xC0, 0x7E, 0x18, 0x18}},
    {0x9D, {0xCC, 0xCC, 0x78, 0xFC, 0x30, 0xFC, 0x30, 0x30}},
    {0xAF, {0x00, 0xCC, 0x66, 0x33, 0x66, 0xCC, 0x00, 0x00}},
};

bool PutBackCp437(std::vector<std::uint8_t>& glyphs, int glyphHeight, std::string& error) {
  if (glyphHeight != 8) {
    error = "the code page 437 glyphs over code page 865 are drawn for 8x8 fonts only";
    return false;
  }
  for (const OwnGlyph& glyph : kCp437Over865) {
    std::copy(glyph.rows.begin(), glyph.rows.end(), glyphs.begin() + glyph.code * glyphHeight);
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Cp437Glyphs(const PsfFont& font, int glyphHeight, CodePage drawnFor,
                                                     std::string& error) {
  if (font.glyphCount < kGlyphs || font.height != glyphHeight) {
    error = "not a font of 256 glyphs 8x" + std::to_string(glyphHeight);
    return std::nullopt;
  }
  std::vector<std::uint8_t> glyphs(font.rows.begin(), font.rows.begin() + kGlyphs * glyphHeight);
  if (drawnFor == CodePage::Cp865 && !PutBackCp437(glyphs, glyphHeight, error)) return std::nullopt;
  return glyphs;
}

std::string TableSource(std::span<const std::uint8_t> glyphs, int glyphHeight, const std::string& header,
                        const std::string& table) {
  std::string out =
      "// Made from a Debian console font by tools/fonts/font_table; a test checks it. Do not edit.\n"
      "// clang-format off\n#include \"" +
      header + "\"\n\nconst std::array<std::uint8_t, 256 * " + std::to_string(glyphHeight) + "> " + table +
      " = {\n";
  char number[8];
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    std::snprintf(number, sizeof number, "0x%02x,", glyphs[i]);
    out += (i % glyphHeight == 0) ? "    " : " ";
    out += number;
    if (i % glyphHeight == static_cast<std::size_t>(glyphHeight) - 1) out += "\n";
  }
  return out + "};\n";
}

}  // namespace fonts
