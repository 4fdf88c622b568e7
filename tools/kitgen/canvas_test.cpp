/*
 * Checks the pixel pictures and the star field by reading cells back from the screen. The
 * HalfBlocks tests cover the choice of glyph and colours within a cell and the layout over several
 * rows. The Stars test puts obstacles on the screen first and then looks for stars where none may
 * be.
 */
#include "tools/kitgen/canvas.h"

#include <gtest/gtest.h>

namespace kitgen {
namespace {

using platform::Cell;

TEST(HalfBlocks, ShowsTwoPixelsInEachCell) {
  struct Case {
    const char* name;
    char upper, lower;
    Cell expected;
  };
  // Over a cell that holds 'x' in light grey on blue.
  const Case cases[] = {
      {"both transparent keep the cell", '.', '.', {'x', 0x17}},
      {"upper only", 'W', '.', {glyph::kUpperHalf, 0x1f}},
      {"lower only", '.', 'C', {glyph::kLowerHalf, 0x1b}},
      {"same colour", 'r', 'r', {glyph::kFullBlock, 0x14}},
      {"dark lower becomes the background", 'W', 'g', {glyph::kUpperHalf, 0x2f}},
      {"dark upper becomes the background", 'g', 'W', {glyph::kLowerHalf, 0x2f}},
      {"two bright colours darken the lower", 'W', 'C', {glyph::kUpperHalf, 0x3f}},
  };
  for (const Case& c : cases) {
    platform::TextScreen screen;
    screen.Put(2, 3, Cell{'x', 0x17});
    // PixelArt holds only views of its rows, so these strings must outlive the call.
    std::string upper(1, c.upper);
    std::string lower(1, c.lower);
    // A palette character's position is its colour: g is 2, r is 4, C is 11 and W is 15. W over g
    // thus gives 0x2f, foreground 15 on background 2.
    HalfBlocks(screen, 2, 3, PixelArt{{upper, lower}, "0bgcrmyw8BGCRMYW"});
    EXPECT_EQ(screen.At(2, 3), c.expected) << c.name;
  }
}

TEST(HalfBlocks, LaysRowPairsOnSuccessiveTextRows) {
  platform::TextScreen screen;
  // The fifth row has no partner and is shorter than the others; the missing pixels count as
  // transparent.
  HalfBlocks(screen, 4, 10, PixelArt{{"W.", "WW", "..", ".W", "W"}, "0bgcrmyw8BGCRMYW"});
  EXPECT_EQ(screen.At(4, 10).code, glyph::kFullBlock);
  EXPECT_EQ(screen.At(4, 11).code, glyph::kLowerHalf);
  EXPECT_EQ(screen.At(5, 10), (Cell{' ', 0x07}));
  EXPECT_EQ(screen.At(5, 11).code, glyph::kLowerHalf);
  EXPECT_EQ(screen.At(6, 10).code, glyph::kUpperHalf);
}

TEST(Stars, KeepOffDrawingsTheirNeighboursAndTheKeptAreas) {
  platform::TextScreen screen;
  Text(screen, 10, 1, "text", Colour(7, 0));
  Fill(screen, {12, 1, 12, 80}, ' ', Colour(0, 7));
  // 5000 tries on 1920 cells make it likely that a broken rule shows up as a misplaced star.
  Stars(screen, {1, 1, 24, 80}, 5000, 1, {{1, 1, 5, 80}});
  int stars = 0;
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      Cell cell = screen.At(row, column);
      if (row <= 5) {
        EXPECT_EQ(cell.code, ' ') << "kept clear: " << row << "," << column;
      }
      if (row == 12) {
        EXPECT_EQ(cell, (Cell{' ', 0x70})) << "grey field: " << column;
      }
      // Row 10 is left out because the letters of the text would count as stars.
      if (row != 10 && cell.code != ' ') ++stars;
    }
  }
  EXPECT_EQ(screen.At(10, 5).code, ' ') << "touching the text";
  EXPECT_GT(stars, 100);
}

}  // namespace
}  // namespace kitgen
