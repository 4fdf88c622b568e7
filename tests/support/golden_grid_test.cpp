/*
 * Checks the golden grid helpers on small screens: a match gives an empty report, a mismatch an
 * exact one, and the readers return what was put. The cells a test does not put are expected to be
 * blanks with attribute 07.
 */
#include "tests/support/golden_grid.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(GoldenGridTest, MatchingScreenHasNoDifference) {
  TextScreen screen;
  screen.Put(1, 1, Cell{'H', 0x1F});
  screen.Put(1, 2, Cell{'i', 0x1F});
  screen.Put(3, 80, Cell{0xDB, 0x4E});
  GoldenGrid grid{{"Hi", "", std::string(79, ' ') + "\xDB"},
                  {"ww", "", std::string(79, '.') + "y"},
                  {{'w', 0x1F}, {'y', 0x4E}, {'.', 0x07}}};
  EXPECT_EQ(GridDifference(screen, grid), "");
}

TEST(GoldenGridTest, DifferenceNamesRowColumnCodeAndAttribute) {
  TextScreen screen;
  screen.Put(2, 5, Cell{'x', 0x07});
  GoldenGrid grid{{"", "    y"}, {"", "    r"}, {{'r', 0x0C}}};
  EXPECT_EQ(GridDifference(screen, grid),
            "row 2 (code/attribute):\n"
            // clang-format off
            "  expected |    y" + std::string(75, ' ') + "|\n"
            "  actual   |    x" + std::string(75, ' ') + "|\n"
            "  column 5: expected 79/0C, got 78/07\n");
  // clang-format on
}

TEST(GoldenGridTest, UnknownLegendCharacterIsReported) {
  TextScreen screen;
  // The grid expects only blanks, so the report comes from the legend lookup and not from a
  // differing cell.
  GoldenGrid grid{{}, {"?"}, {}};
  EXPECT_NE(GridDifference(screen, grid).find("colour legend has no '?'"), std::string::npos);
}

TEST(GoldenGridTest, ReadersGiveCodesAndAttributes) {
  TextScreen screen;
  screen.Put(4, 79, Cell{'o', 0x70});
  screen.Put(4, 80, Cell{'k', 0x8F});
  // Three cells from column 79 run one past the row's end, where a blank is expected.
  EXPECT_EQ(TextAt(screen, 4, 79, 3), "ok ");
  EXPECT_EQ(RowText(screen, 4).substr(78), "ok");
  EXPECT_EQ(RowAttributes(screen, 4).substr(156), "708F");
  // Three lines of 242 characters precede row 4, and 78 more lead to its column 79.
  EXPECT_EQ(DescribeScreen(screen).substr(3 * 242 + 78, 2), "ok");
}

}  // namespace
}  // namespace platform
