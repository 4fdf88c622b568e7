/*
 * These tests paint windows on a rig's text screen and compare characters and attributes cell by
 * cell with what the frame's geometry gives. Marks are put straight into screen memory first, so a
 * cell the painter leaves alone can be told from one it blanks. The remaining cases cover the
 * edges of the input: one-row windows, long titles, the screen's last row and column, and a width
 * that is too small.
 */
#include "toolkit/frame.h"

#include <gtest/gtest.h>

#include "tests/support/console_rig.h"

namespace toolkit {
namespace {

using test_support::AttributeOf;
using test_support::ConsoleRig;
using test_support::Mouse;

// Six different numbers, so that swapped colours show up: the title is 4 * 16 + 3 = 67, the fill
// 101 and the edge 33.
constexpr FrameColors kColors{1, 2, 3, 4, 5, 6};

void Put(ConsoleRig& rig, int row, int column, char code) {
  rig.machine.screen.Put(row, column, {static_cast<std::uint8_t>(code), 0x07});
}

// A window of 8 by 4 at (2, 3): title bar, interior, bottom edge and shadow, and the cells of
// the rectangle it leaves alone (no side lines, no corners).
TEST(DrawFrame, PaintsBarInteriorEdgeAndShadowOnly) {
  ConsoleRig rig{{.mouse = Mouse::Installed}};
  // The title bar takes columns 5 to 8 of row 2 and the edge columns 3 to 8 of row 5, so these
  // eight cells lie in the rectangle but are never painted.
  for (const auto& [row, column] :
       {std::pair{2, 3}, {2, 4}, {2, 9}, {2, 10}, {3, 3}, {4, 10}, {5, 9}, {5, 10}}) {
    Put(rig, row, column, '#');
  }
  // These three sit under the shadow, at column 3 + 8 = 11 and row 2 + 4 = 6, and must keep their
  // letters; Z is on the corner that is shaded twice.
  Put(rig, 3, 11, 'X');
  Put(rig, 6, 4, 'Y');
  Put(rig, 6, 11, 'Z');
  DrawFrame(rig.console, kColors, 2, 3, 8, 4, "AB");

  const platform::GoldenGrid grid{
      {"", "  ## AB ##", "  #       X", "         #", "  \xC4\xC4\xC4\xC4\xC4\xC4##", "   Y      Z"},
      {"", "    tttt", "   ffffff s", "   ffffff s", "  bbbbbb  s", "   ssssssss"},
      {{'t', AttributeOf(3, 4)},
       {'f', AttributeOf(5, 6)},
       {'b', AttributeOf(1, 2)},
       {'s', AttributeOf(8, 0)}},
  };
  EXPECT_EQ(platform::GridDifference(rig.machine.screen, grid), "");
}

// A window one row high has its bottom edge on the title row: the edge comes first, so the
// title bar covers all of it but the first two cells.
TEST(DrawFrame, TitleBarIsPaintedOverTheEdgeOfAOneRowWindow) {
  ConsoleRig rig{{.mouse = Mouse::Installed}};
  // The interior loop would run from row 6 to row 4, so it paints nothing, and the shadow falls on
  // row 6.
  DrawFrame(rig.console, kColors, 5, 5, 8, 1, "AB");
  const platform::GoldenGrid grid{
      {"", "", "", "", "    \xC4\xC4 AB "},
      {"", "", "", "", "    bbtttt", "     ssssssss"},
      {{'t', AttributeOf(3, 4)}, {'b', AttributeOf(1, 2)}, {'s', AttributeOf(8, 0)}},
  };
  EXPECT_EQ(platform::GridDifference(rig.machine.screen, grid), "");
}

struct TitleCase {
  std::int16_t width;
  std::string title;
  // This is 2 + bar / 2 - length / 2 in whole numbers: for width 21 and "MENU", 2 + 8 - 2 = 8.
  // With an empty title it has no effect.
  int startOffset;  // from the window's left column
  std::string shown;
};

class DrawFrameTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(DrawFrameTitle, IsCentredAndCutToTheBar) {
  const TitleCase& c = GetParam();
  ConsoleRig rig{{.mouse = Mouse::Installed}};
  const std::string title = c.title;
  DrawFrame(rig.console, kColors, 3, 10, c.width, 3, title);
  const int bar = c.width - 4;
  std::string expected(static_cast<std::size_t>(bar), ' ');
  // The bar starts two cells into the window, hence the 2 taken off to get an index into
  // `expected`.
  expected.replace(static_cast<std::size_t>(c.startOffset - 2), c.shown.size(), c.shown);
  EXPECT_EQ(rig.Text(3, 12, bar), expected);
  EXPECT_EQ(rig.Text(3, 12 + bar, 2), "  ");
  EXPECT_EQ(title, c.title);
}

INSTANTIATE_TEST_SUITE_P(Titles, DrawFrameTitle,
                         ::testing::Values(TitleCase{21, "MENU", 8, "MENU"},
                                           TitleCase{20, "ROLES", 8, "ROLES"},
                                           TitleCase{10, "A LONG TITLE", 2, "A LONG"},
                                           TitleCase{10, "", 2, ""}, TitleCase{5, "XY", 2, "X"}));

// Shadow cells beyond column 80 or row 25 are skipped; the window itself is not clipped and
// nothing scrolls.
TEST(DrawFrame, SkipsShadowCellsOffTheScreen) {
  ConsoleRig rig{{.mouse = Mouse::Installed}};
  Put(rig, 1, 1, 'M');
  // The window ends at column 79 and row 24, so its shadow lands exactly on column 80 and row 25.
  // The row's shadow starts one cell in, which leaves (25, 71) alone.
  DrawFrame(rig.console, kColors, 21, 71, 9, 4, "");
  EXPECT_EQ(rig.AttributeAt(22, 80), AttributeOf(8, 0));
  EXPECT_EQ(rig.AttributeAt(25, 80), AttributeOf(8, 0));
  EXPECT_EQ(rig.AttributeAt(25, 72), AttributeOf(8, 0));
  EXPECT_EQ(rig.AttributeAt(25, 71), 0x07);

  // Now the window itself reaches column 80 and row 25, so the whole shadow would be off the
  // screen. The M at (1, 1) would have moved if writing there had scrolled.
  DrawFrame(rig.console, kColors, 22, 74, 7, 4, "");
  EXPECT_EQ(rig.Text(25, 74, 5), std::string(5, '\xC4'));
  EXPECT_EQ(rig.AttributeAt(23, 79), AttributeOf(5, 6));
  EXPECT_EQ(rig.Text(1, 1, 1), "M");
}

TEST(DrawFrame, LeavesThePointerAsItFoundIt) {
  ConsoleRig rig{{.mouse = Mouse::Installed}};
  std::int16_t buttonCount = 0;
  console::MouseReset(rig.console, buttonCount);
  // The show after the reset brings the driver's counter to 0; the hide and show inside DrawFrame
  // must cancel out to keep it there.
  console::MouseShow(rig.console);
  DrawFrame(rig.console, kColors, 5, 5, 10, 5, "T");
  EXPECT_EQ(rig.machine.mouse.visibility(), 0);
}

TEST(DrawFrame, WidthBelowFourIsAnIllegalFunctionCall) {
  ConsoleRig rig{{.mouse = Mouse::Installed}};
  rig.host.After(std::chrono::seconds(1)).Press(platform::keys::kEnter);
  // Width 3 still allows an edge of one cell, so the run ends at the title bar, whose length is
  // -1.
  const auto exit = platform::RunUntilExit([&] { DrawFrame(rig.console, kColors, 5, 5, 3, 4, ""); });
  ASSERT_EQ(exit, 0);
  bool found = false;
  for (int row = 1; row <= platform::kTextRows; ++row) {
    found = found || platform::RowText(rig.machine.screen, row)
                         .starts_with("Illegal function call in module QORVAPP  at address ");
  }
  EXPECT_TRUE(found) << platform::DescribeScreen(rig.machine.screen);
  EXPECT_TRUE(rig.host.ScriptDone());
}

}  // namespace
}  // namespace toolkit
