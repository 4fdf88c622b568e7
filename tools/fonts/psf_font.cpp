/*
 * Turns the bytes of a console font file into a PsfFont. ParsePsf matches the leading magic bytes
 * and hands the file to the parser of that version, which reads the header and passes the table's
 * offset, glyph count and height to TakeGlyphs. That function holds the limits and copies the
 * bitmaps, so both versions obey the same checks. A failing path returns nothing and sets `error`;
 * a success leaves `error` as it was.
 */
#include "tools/fonts/psf_font.h"

namespace fonts {
namespace {

std::uint32_t ReadLittle32(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // The step through uint8_t keeps a byte such as 0xb5 from being sign-extended where char is
    // signed, which would set all the higher bits of the value.
    value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[offset + i])) << (8 * i);
  }
  return value;
}

// Takes the glyph table that starts at `offset`, after checking that the file holds it whole.
std::optional<PsfFont> TakeGlyphs(std::string_view bytes, std::size_t offset, std::uint64_t count,
                                  std::uint64_t height, std::string& error) {
  if (height == 0 || height > 64 || count == 0 || count > 65536) {
    error = "implausible glyph count or height";
    return std::nullopt;
  }
  std::uint64_t size = count * height;
  // The offset is compared first because the subtraction is unsigned: an offset past the end would
  // wrap to a huge remainder and pass. Bytes after the table are ignored.
  if (offset > bytes.size() || bytes.size() - offset < size) {
    error = "the file ends inside its glyph table";
    return std::nullopt;
  }
  PsfFont font;
  font.glyphCount = static_cast<int>(count);
  font.height = static_cast<int>(height);
  const auto* first = reinterpret_cast<const std::uint8_t*>(bytes.data()) + offset;
  font.rows.assign(first, first + size);
  return font;
}

std::optional<PsfFont> ParsePsf1(std::string_view bytes, std::string& error) {
  if (bytes.size() < 4) {
    error = "the file ends inside its header";
    return std::nullopt;
  }
  auto mode = static_cast<std::uint8_t>(bytes[2]);
  std::uint64_t count = (mode & 0x01) ? 512 : 256;
  return TakeGlyphs(bytes, 4, count, static_cast<std::uint8_t>(bytes[3]), error);
}

std::optional<PsfFont> ParsePsf2(std::string_view bytes, std::string& error) {
  if (bytes.size() < 32) {
    error = "the file ends inside its header";
    return std::nullopt;
  }
  std::uint32_t headerSize = ReadLittle32(bytes, 8);
  std::uint32_t count = ReadLittle32(bytes, 16);
  std::uint32_t glyphBytes = ReadLittle32(bytes, 20);
  std::uint32_t height = ReadLittle32(bytes, 24);
  std::uint32_t width = ReadLittle32(bytes, 28);
  // At 8 pixels a scan line is one byte, so the bytes per glyph must equal the height.
  if (width != 8 || glyphBytes != height) {
    error = "only fonts 8 pixels wide are supported";
    return std::nullopt;
  }
  return TakeGlyphs(bytes, headerSize, count, height, error);
}

}  // namespace

std::optional<PsfFont> ParsePsf(std::string_view bytes, std::string& error) {
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\x36\x04") return ParsePsf1(bytes, error);
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "\x72\xb5\x4a\x86") {
    return ParsePsf2(bytes, error);
  }
  error = "not a PSF font";
  return std::nullopt;
}

}  // namespace fonts
