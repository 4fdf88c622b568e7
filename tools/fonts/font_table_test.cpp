/*
 * Tests the two steps from a parsed font to C++ source: Cp437Glyphs, which selects and patches
 * glyphs, and TableSource, which prints them. Both get fonts from NumberedFont, where the expected
 * bytes follow from the glyph code, so no real font file is needed.
 */
#include "tools/fonts/font_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fonts {
namespace {

// A font whose every scan line holds its glyph's code, so a moved or mixed glyph shows.
PsfFont NumberedFont(int glyphCount, int height) {
  // Codes wrap at a byte, so glyph 256 is filled with 0 like glyph 0.
  PsfFont font{glyphCount, height, {}};
  for (int code = 0; code < glyphCount; ++code)
    font.rows.insert(font.rows.end(), height, static_cast<std::uint8_t>(code));
  return font;
}

TEST(Cp437Glyphs, TakesTheFirst256AndRedrawsTheThreeThatCodePage865Changed) {
  std::string error;
  const auto same = Cp437Glyphs(NumberedFont(512, 8), 8, CodePage::Cp437, error);
  ASSERT_TRUE(same) << error;
  // The upper 256 glyphs repeat the lower ones byte for byte, so it is the length of the result
  // that shows they were cut off.
  EXPECT_EQ(*same, NumberedFont(256, 8).rows);

  const auto redrawn = Cp437Glyphs(NumberedFont(256, 8), 8, CodePage::Cp865, error);
  ASSERT_TRUE(redrawn) << error;
  for (int code = 0; code < 256; ++code) {
    const std::vector<std::uint8_t> glyph(redrawn->begin() + code * 8, redrawn->begin() + code * 8 + 8);
    const bool own = code == 0x9B || code == 0x9D || code == 0xAF;
    // Checks both directions: the three redrawn glyphs must differ from their numbered rows, and
    // the others must not.
    EXPECT_EQ(glyph != std::vector<std::uint8_t>(8, static_cast<std::uint8_t>(code)), own) << code;
  }
  EXPECT_EQ((*redrawn)[0x9B * 8 + 2], 0x7E) << "the cent sign's bar";
}

TEST(Cp437Glyphs, RefusesFontsOfAnotherShape) {
  struct Case {
    const char* name;
    PsfFont font;
    int height;
    CodePage drawnFor;
  };
  // The last font passes the shape check and is refused later, when the 8x8 replacement glyphs are
  // to be put in.
  const Case cases[] = {
      {"8x16 asked for 8x8", NumberedFont(256, 16), 8, CodePage::Cp437},
      {"too few glyphs", NumberedFont(128, 8), 8, CodePage::Cp437},
      {"code page 865 at 8x16", NumberedFont(256, 16), 16, CodePage::Cp865},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Cp437Glyphs(c.font, c.height, c.drawnFor, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(TableSource, DefinesTheDeclaredTableWithEveryByteInOrder) {
  const std::vector<std::uint8_t> glyphs = NumberedFont(256, 16).rows;
  const std::string source =
      TableSource(glyphs, 16, "tools/screenshot/cp437_font.h", "screenshot::kCp437Font");
  EXPECT_NE(source.find("#include \"tools/screenshot/cp437_font.h\"\n"), std::string::npos);
  EXPECT_NE(source.find("const std::array<std::uint8_t, 256 * 16> screenshot::kCp437Font = {\n"),
            std::string::npos);
  std::vector<std::uint8_t> read;
  // Reads the numbers back out of the text; this works because neither the header nor the table
  // name contains "0x".
  for (std::size_t at = source.find("0x"); at != std::string::npos; at = source.find("0x", at + 1)) {
    read.push_back(static_cast<std::uint8_t>(std::stoi(source.substr(at + 2, 2), nullptr, 16)));
  }
  EXPECT_EQ(read, glyphs);
}

}  // namespace
}  // namespace fonts
