/*
 * Checks the cell layout of the picture and the sampling of its pixels. The fit is first compared
 * with worked sizes and then with its defining properties over a grid of sizes, so a slip in the
 * rounding shows even where no worked size covers it. The sampling tests use layouts built by hand
 * as well as fitted ones.
 */
#include "platform/host/terminal/picture/picture_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform::terminal::picture {
namespace {

struct FitCase {
  TerminalSize terminal;
  int left, top, columns, rows;
};

TEST(FitPicture, TakesTheLargestFourByThreeSizeAndCentresIt) {
  // Sizes are given as rows, then columns. For {60, 132} the width allows (3 * 132 + 1) / 8 = 49
  // rows, which take 393 / 3 = 131 columns; one column more gives 50 rows.
  const FitCase cases[] = {
      {{25, 80}, 6, 0, 67, 25},   {{24, 80}, 8, 0, 64, 24},   {{50, 160}, 13, 0, 133, 50},
      {{30, 200}, 60, 0, 80, 30}, {{100, 80}, 0, 35, 80, 30}, {{100, 320}, 26, 0, 267, 100},
      {{1, 3}, 0, 0, 3, 1},       {{1, 2}, 1, 0, 0, 0},       {{0, 0}, 0, 0, 0, 0},
      {{60, 133}, 0, 5, 133, 50}, {{60, 132}, 0, 5, 131, 49}, {{65535, 65535}, 32234, 32567, 1067, 400},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.terminal.columns << "x" << c.terminal.rows);
    const PictureLayout layout = FitPicture(c.terminal);
    EXPECT_EQ(layout.terminal, c.terminal);
    EXPECT_EQ(layout.left, c.left);
    EXPECT_EQ(layout.top, c.top);
    EXPECT_EQ(layout.columns, c.columns);
    EXPECT_EQ(layout.rows, c.rows);
  }
}

// Over every size: it fits, its width is 8/3 of its rows rounded, and one more row would not fit.
TEST(FitPicture, FitsKeepsTheShapeAndIsMaximalForEverySize) {
  for (int columns = 1; columns <= 300; ++columns) {
    for (int rows = 1; rows <= 120; ++rows) {
      const PictureLayout layout = FitPicture({rows, columns});
      ASSERT_LE(layout.left + layout.columns, columns);
      ASSERT_LE(layout.top + layout.rows, rows);
      // Three columns already hold one row of cells, since (3 * 3 + 1) / 8 = 1.
      if (layout.rows == 0) {
        ASSERT_LT(columns, 3) << rows;
        continue;
      }
      ASSERT_LE(std::abs(3 * layout.columns - 8 * layout.rows), 1) << columns << "x" << rows;
      const int widerColumns = (8 * (layout.rows + 1) + 1) / 3;
      ASSERT_TRUE(layout.rows == rows || widerColumns > columns) << columns << "x" << rows;
    }
  }
}

TEST(SourcePixels, FullSizeIsTheIdentity) {
  // Not a shape FitPicture would give; set by hand so that each pixel maps to itself.
  const PictureLayout layout{{100, 320}, 0, 0, 320, 100};
  for (int x = 0; x < 320; ++x) ASSERT_EQ(SourceColumn(layout, x), x);
  for (int y = 0; y < 200; ++y) ASSERT_EQ(SourceRow(layout, y), y);
}

TEST(SourcePixels, SmallerSizesSampleUnderEachCentreAndStayInside) {
  const PictureLayout half{{50, 160}, 0, 0, 160, 50};
  EXPECT_EQ(SourceColumn(half, 0), 1);
  EXPECT_EQ(SourceColumn(half, 159), 319);
  EXPECT_EQ(SourceRow(half, 0), 1);
  EXPECT_EQ(SourceRow(half, 99), 199);
  for (const TerminalSize size :
       {TerminalSize{1, 3}, TerminalSize{25, 80}, TerminalSize{50, 160}, TerminalSize{400, 1000}}) {
    const PictureLayout layout = FitPicture(size);
    int previous = 0;
    // At 1000 columns neighbouring cells repeat a source column, so the order may stall but not go
    // back.
    for (int x = 0; x < layout.columns; ++x) {
      ASSERT_GE(SourceColumn(layout, x), previous);
      previous = SourceColumn(layout, x);
    }
    EXPECT_LT(previous, 320);
    EXPECT_LT(SourceRow(layout, 2 * layout.rows - 1), 200);
    EXPECT_GE(SourceRow(layout, 0), 0);
  }
}

}  // namespace
}  // namespace platform::terminal::picture
