// Build step: turns Debian's 8x8 console font of code page 865 (an uncompressed PSF file) into
// the BIOS teletype's code page 437 table. The two pages differ in three glyphs only; those
// three are drawn here.
//   font8x8_generator FONT.psf OUT.cpp
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/screenshot/psf_font.h"

namespace {

struct OwnGlyph {
  int code;
  std::uint8_t rows[8];
};

// Where code page 437 has a cent sign, a yen sign and a right guillemet.
constexpr OwnGlyph kOwnGlyphs[] = {
    {0x9B, {0x18, 0x18, 0x7E, 0xC0, 0xC0, 0x7E, 0x18, 0x18}},
    {0x9D, {0xCC, 0xCC, 0x78, 0xFC, 0x30, 0xFC, 0x30, 0x30}},
    {0xAF, {0x00, 0xCC, 0x66, 0x33, 0x66, 0xCC, 0x00, 0x00}},
};

std::string FontSource(std::string rows) {
  for (const OwnGlyph& glyph : kOwnGlyphs) {
    for (int line = 0; line < 8; ++line) rows[glyph.code * 8 + line] = static_cast<char>(glyph.rows[line]);
  }
  std::string out =
      "// Made at build time from the Debian console font; do not edit.\n"
      "#include \"platform/vga/font8x8.h\"\n\n"
      "namespace platform {\n\n"
      "const std::array<std::uint8_t, 256 * kGlyphSize> kFont8x8 = {\n";
  char number[8];
  for (std::size_t i = 0; i < 256 * 8; ++i) {
    std::snprintf(number, sizeof number, "0x%02x,", static_cast<unsigned char>(rows[i]));
    out += (i % 8 == 0) ? "    " : " ";
    out += number;
    if (i % 8 == 7) out += "\n";
  }
  return out + "};\n\n}  // namespace platform\n";
}

int Fail(const std::string& message) {
  std::cerr << "font8x8_generator: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: font8x8_generator FONT.psf OUT.cpp");
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  std::string error;
  const std::optional<screenshot::PsfFont> font = screenshot::ParsePsf(bytes, error);
  if (!font) return Fail(std::string(argv[1]) + ": " + error);
  if (font->glyphCount < 256 || font->height != 8)
    return Fail(std::string(argv[1]) + ": not a font of 256 glyphs 8x8");
  std::ofstream out(argv[2], std::ios::binary);
  out << FontSource(std::string(font->rows.begin(), font->rows.begin() + 256 * 8));
  if (!out.flush()) return Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
