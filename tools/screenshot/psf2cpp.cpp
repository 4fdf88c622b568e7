// Build step: turns the Debian console font (a gzip-compressed PSF file) into the C++ table of
// the screenshot tool, so the tool needs no font file when it runs.
//   psf2cpp FONT.psf.gz OUT.cpp
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "tools/screenshot/psf_font.h"

namespace {

std::optional<std::string> ReadGzipFile(const char* path) {
  gzFile file = gzopen(path, "rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) {
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  bool failed = got < 0;
  gzclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

std::string FontSource(const screenshot::PsfFont& font) {
  std::string out =
      "// Made at build time from the Debian console font; do not edit.\n"
      "#include \"tools/screenshot/cp437_font.h\"\n\n"
      "namespace screenshot {\n\n"
      "const std::array<std::uint8_t, kFontGlyphs * kGlyphHeight> kCp437Font = {\n";
  char number[8];
  for (std::size_t i = 0; i < 256 * 16; ++i) {
    std::snprintf(number, sizeof number, "0x%02x,", font.rows[i]);
    out += (i % 16 == 0) ? "    " : " ";
    out += number;
    if (i % 16 == 15) out += "\n";
  }
  out += "};\n\n}  // namespace screenshot\n";
  return out;
}

int Fail(const std::string& message) {
  std::cerr << "psf2cpp: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: psf2cpp FONT.psf.gz OUT.cpp");
  std::optional<std::string> bytes = ReadGzipFile(argv[1]);
  if (!bytes) return Fail(std::string("cannot read ") + argv[1]);
  std::string error;
  std::optional<screenshot::PsfFont> font = screenshot::ParsePsf(*bytes, error);
  if (!font) return Fail(std::string(argv[1]) + ": " + error);
  if (font->glyphCount < 256 || font->height != 16) {
    return Fail(std::string(argv[1]) + ": not a font of 256 glyphs 8x16");
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << FontSource(*font);
  if (!out.flush()) return Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
