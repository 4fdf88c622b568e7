/*
 * Checks the table between PC codes and Unicode glyphs in both directions, the blanks a cell shows
 * for some codes, and the UTF-8 encoding of code points.
 */
#include "platform/text/cp437.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Code 0 is left out because its glyph is a blank, and a blank leads back to 0x20.
TEST(Cp437, EveryCodeButZeroRoundTripsThroughItsGlyph) {
  for (int code = 1; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(CodeForGlyph(GlyphOf(byte)), byte) << code;
  }
}

TEST(Cp437, GlyphsOfTheControlRangeAndTheUpperHalf) {
  struct Case {
    std::uint8_t code;
    char32_t glyph;
  };
  for (const Case& c : {Case{0x01, U'☺'}, Case{0x03, U'♥'}, Case{0x07, U'•'}, Case{0x0D, U'♪'},
                        Case{0x1B, U'←'}, Case{0x1F, U'▼'}, Case{0x41, U'A'}, Case{0x7F, U'⌂'},
                        Case{0x80, U'Ç'}, Case{0x9E, U'₧'}, Case{0xB0, U'░'}, Case{0xC4, U'─'},
                        Case{0xDB, U'█'}, Case{0xE1, U'ß'}, Case{0xE6, U'µ'}, Case{0xFE, U'■'}}) {
    EXPECT_EQ(GlyphOf(c.code), c.glyph) << int{c.code};
  }
}

TEST(Cp437, CodesZeroAndFFShowAsBlanks) {
  EXPECT_EQ(DisplayedGlyphOf(0x00), U' ');
  EXPECT_EQ(DisplayedGlyphOf(0xFF), U' ');
  EXPECT_EQ(DisplayedGlyphOf(0xFE), U'■');
}

TEST(Cp437, CharactersOutsideTheSetHaveNoCode) {
  EXPECT_FALSE(CodeForGlyph(U'€').has_value());
  // U+0000 must not find code 0, whose glyph is a blank.
  EXPECT_FALSE(CodeForGlyph(U'\u0000').has_value());
  EXPECT_FALSE(CodeForGlyph(U'\U0001F600').has_value());
  EXPECT_EQ(CodeForGlyph(U' '), 0x20);
}

TEST(Cp437, Utf8OfOneToFourBytes) {
  std::string out;
  AppendUtf8(out, U'A');
  AppendUtf8(out, U'é');
  AppendUtf8(out, U'░');
  AppendUtf8(out, U'\U0001F600');
  // One byte for A, then two, three and four for the others, so each length of UTF-8 is covered.
  EXPECT_EQ(out, "A\xc3\xa9\xe2\x96\x91\xf0\x9f\x98\x80");
}

}  // namespace
}  // namespace platform
