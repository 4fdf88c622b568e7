// Turns a Debian console font (a PSF file, gzip-compressed or not) into the C++ table that a
// library declares in its header; the kept tables were made so, and a test makes them again.
//   font_table [--code-page 865] FONT.psf.gz HEIGHT HEADER TABLE OUT.cpp
#include <zlib.h>

#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "tools/fonts/font_table.h"
#include "tools/fonts/psf_font.h"

namespace {

constexpr const char* kUsage = "usage: font_table [--code-page 865] FONT.psf.gz HEIGHT HEADER TABLE OUT.cpp";

// zlib reads an uncompressed file as it is.
std::optional<std::string> ReadFontFile(const char* path) {
  gzFile file = gzopen(path, "rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(got));
  // gzread returns 0 at the end of the data and a negative number on an error. A failed read
  // discards the bytes gathered so far, so half a font is never parsed.
  const bool failed = got < 0;
  gzclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

std::optional<int> GlyphHeight(std::string_view text) {
  int height = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), height);
  // The whole text must be a number from 1 to 32: "16" passes, while "16x" stops before the end
  // and "33" is out of range.
  if (error != std::errc() || end != text.data() + text.size() || height < 1 || height > 32)
    return std::nullopt;
  return height;
}

// Returns the exit code, so main can report and leave in one statement.
int Fail(const std::string& message) {
  std::cerr << "font_table: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  fonts::CodePage drawnFor = fonts::CodePage::Cp437;
  int first = 1;
  if (argc > 2 && std::string_view(argv[1]) == "--code-page") {
    if (std::string_view(argv[2]) != "865") return Fail(kUsage);
    drawnFor = fonts::CodePage::Cp865;
    first = 3;
  }
  // Five arguments must remain: argc is 6 without the option and 8 with it, where `first` is 3.
  if (argc - first != 5) return Fail(kUsage);
  const char* fontPath = argv[first];
  const std::optional<int> height = GlyphHeight(argv[first + 1]);
  if (!height) return Fail(kUsage);
  const std::optional<std::string> bytes = ReadFontFile(fontPath);
  if (!bytes) return Fail(std::string("cannot read ") + fontPath);
  std::string error;
  const std::optional<fonts::PsfFont> font = fonts::ParsePsf(*bytes, error);
  if (!font) return Fail(std::string(fontPath) + ": " + error);
  const auto glyphs = fonts::Cp437Glyphs(*font, *height, drawnFor, error);
  if (!glyphs) return Fail(std::string(fontPath) + ": " + error);
  // Opened after the font has been read and converted, so an earlier failure leaves an existing
  // output file as it was.
  std::ofstream out(argv[first + 4], std::ios::binary);
  out << fonts::TableSource(*glyphs, *height, argv[first + 2], argv[first + 3]);
  // Flushing first brings out errors in buffered writes; a failed open is caught here too, as the
  // stream stays in a failed state.
  if (!out.flush()) return Fail(std::string("cannot write ") + argv[first + 4]);
  return 0;
}
