/*
 * Checks ParsePsf against font files built in memory. Psf1 and Psf2 write a header and then as
 * many filler bytes as the test asks for, independent of the count in the header, so a test can
 * make the table too long, exact or too short.
 */
#include "tools/fonts/psf_font.h"

#include <gtest/gtest.h>

#include <string>

namespace fonts {
namespace {

std::string Psf1(char mode, char height, std::size_t glyphBytes) {
  return std::string("\x36\x04", 2) + mode + height + std::string(glyphBytes, '\x5a');
}

std::string Little32(std::uint32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
  return out;
}

std::string Psf2(std::uint32_t count, std::uint32_t height, std::uint32_t width, std::size_t glyphBytes) {
  // The fields follow the magic in file order: version, header size, flags, count, bytes per
  // glyph, height, width. A width of 9 rounds up to two bytes a line, so height 16 gives 32 bytes
  // per glyph.
  std::string header = "\x72\xb5\x4a\x86" + Little32(0) + Little32(32) + Little32(0) + Little32(count) +
                       Little32(height * ((width + 7) / 8)) + Little32(height) + Little32(width);
  return header + std::string(glyphBytes, '\x3c');
}

TEST(PsfFont, ReadsBothVersions) {
  std::string error;
  // Mode 0x02 leaves bit 0 clear, which means 256 glyphs. The 100 bytes after the table must not
  // end up in `rows`.
  std::optional<PsfFont> one = ParsePsf(Psf1(0x02, 16, 256 * 16 + 100), error);
  ASSERT_TRUE(one) << error;
  EXPECT_EQ(one->glyphCount, 256);
  EXPECT_EQ(one->height, 16);
  EXPECT_EQ(one->rows.size(), 256u * 16);

  std::optional<PsfFont> wide = ParsePsf(Psf1(0x01, 8, 512 * 8), error);
  ASSERT_TRUE(wide) << error;
  EXPECT_EQ(wide->glyphCount, 512);

  std::optional<PsfFont> two = ParsePsf(Psf2(256, 16, 8, 256 * 16), error);
  ASSERT_TRUE(two) << error;
  EXPECT_EQ(two->glyphCount, 256);
  EXPECT_EQ(two->rows.front(), 0x3c);
}

TEST(PsfFont, RefusesBrokenFiles) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"other magic", "\x1f\x8b\x08\x00 gzip, not unpacked"},
      {"short version 1 table", Psf1(0x00, 16, 256 * 16 - 1)},
      {"version 1 height 0", Psf1(0x00, 0, 0)},
      {"short version 2 header", Psf2(256, 16, 8, 0).substr(0, 20)},
      {"version 2 not 8 wide", Psf2(256, 16, 9, 256 * 32)},
      {"version 2 count beyond the file", Psf2(0x7fffffff, 16, 8, 64)},
  };
  // The count 0x7fffffff is refused by the limit of 65536 glyphs, before any table size is worked
  // out.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParsePsf(c.bytes, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
}  // namespace fonts
