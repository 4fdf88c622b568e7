/*
 * Writes bytes through the teletype and compares the resulting pixels with the font table, so no
 * expected pictures are stored. The fixture puts the Vga in the graphics mode before each of its
 * tests, which then look at cells through Shows and read or set the cursor fields directly. The
 * last test looks at the font table alone.
 */
#include "platform/vga/graphics_teletype.h"

#include <gtest/gtest.h>

#include "platform/vga/font8x8.h"

namespace platform {
namespace {

class GraphicsTeletypeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vga_.SetGraphicsAvailable(true);
    vga_.SetMode(kGraphicsMode);
  }
  void Write(std::string_view bytes) { TeletypeWrite(teletype_, vga_, speaker_, bytes); }

  // Whether cell (row, column) shows `code` in colour 7 on 0.
  bool Shows(int row, int column, std::uint8_t code) const {
    for (int line = 0; line < kGlyphSize; ++line) {
      for (int x = 0; x < kGlyphSize; ++x) {
        const bool ink = kFont8x8[code * kGlyphSize + line] & (0x80 >> x);
        const std::uint8_t pixel = vga_.picture()[(row * 8 + line) * kPictureWidth + column * 8 + x];
        // One differing pixel fails the cell, background included, so remains of an earlier glyph
        // are noticed.
        if (pixel != (ink ? 7 : 0)) return false;
      }
    }
    return true;
  }

  Vga vga_;
  Speaker speaker_;
  GraphicsTeletype teletype_;
};

TEST_F(GraphicsTeletypeTest, GlyphsAtTheCursorThenControls) {
  const std::uint64_t version = vga_.pictureVersion();
  // On row 1 the A moves the cursor to column 1, the backspace returns it to 0 and the B leaves it
  // at 1; the bell draws nothing.
  Write("Hi\r\nA\bB\a");
  EXPECT_TRUE(Shows(0, 0, 'H'));
  EXPECT_TRUE(Shows(0, 1, 'i'));
  EXPECT_TRUE(Shows(1, 0, 'B'));  // the backspace went back over the A
  EXPECT_EQ(teletype_.row, 1);
  EXPECT_EQ(teletype_.column, 1);
  EXPECT_EQ(speaker_.pendingBeeps, 1);
  EXPECT_GT(vga_.pictureVersion(), version);
}

TEST_F(GraphicsTeletypeTest, WrapsAfterFortyColumnsAndScrollsOnTheLastRow) {
  // The forty x fill row 0 and wrap the cursor, so the y opens row 1.
  Write(std::string(kTeletypeColumns, 'x') + "y");
  EXPECT_TRUE(Shows(1, 0, 'y'));
  // Set by hand to save writing the rows between. The next write keeps this cursor because no mode
  // set came since the last one.
  teletype_.row = kTeletypeRows - 1;
  teletype_.column = 0;
  Write("z\r\n");
  EXPECT_TRUE(Shows(kTeletypeRows - 2, 0, 'z'));  // moved up one text row
  EXPECT_TRUE(Shows(0, 0, 'y'));                  // row 1 became row 0
  // The row freed by the scroll is all background, which matches the empty glyph of a space.
  EXPECT_TRUE(Shows(kTeletypeRows - 1, 0, ' '));
  EXPECT_EQ(teletype_.row, kTeletypeRows - 1);
}

TEST_F(GraphicsTeletypeTest, AModeSetPutsTheCursorHome) {
  Write("abc\r\n");
  // Setting the same mode again is enough; with the old cursor the d would land on row 1.
  vga_.SetMode(kGraphicsMode);
  Write("d");
  EXPECT_TRUE(Shows(0, 0, 'd'));
  EXPECT_EQ(teletype_.column, 1);
}

TEST(Font8x8, HasGlyphsOfCodePage437) {
  auto blank = [](std::uint8_t code) {
    for (int line = 0; line < kGlyphSize; ++line) {
      if (kFont8x8[code * kGlyphSize + line] != 0) return false;
    }
    return true;
  };
  EXPECT_TRUE(blank(' '));
  for (int code : {0x41, 0x7A, 0x21, 0x01, 0x9B, 0x9D, 0xAF, 0xB0, 0xDB})
    EXPECT_FALSE(blank(static_cast<std::uint8_t>(code))) << code;
  // Reads only the first of the glyph's eight lines, at index 0xDB * 8 = 1752.
  EXPECT_EQ(kFont8x8[0xDB * kGlyphSize], 0xFF);  // the full block
}

}  // namespace
}  // namespace platform
