/*
 * Checks the pick menu by drawing it on a scripted console and reading back the screen cells, the
 * menu's own fields and the mouse pointer's visibility counter. The creation tests go through the
 * whole path of layout, frame, items and highlight. The hit tests need no console, as they fill in
 * the layout fields by hand and ask only which item a cell belongs to.
 */
#include "toolkit/pick_menu.h"

#include <gtest/gtest.h>

#include "tests/support/console_rig.h"

namespace toolkit {
namespace {

using test_support::AttributeOf;
using test_support::ConsoleRig;
using test_support::Mouse;

constexpr FrameColors kMenuFrame{0, 0, 0, 0, 9, 0};

// Fills in only what a caller must supply. The bounds, positions and width keep their defaults
// until CreatePickMenu, or the test itself, sets them.
PickMenu MenuOf(std::vector<std::string> texts, std::int16_t first = 1) {
  PickMenu menu;
  menu.items = {first, std::move(texts)};
  menu.normalFore = 9;
  menu.normalBack = 0;
  return menu;
}

// Three items of 19 characters at (17, 30): a frame 21 by 5, items from column 31, the first
// highlighted, the shadow at column 51 and row 22.
TEST(CreatePickMenu, LaysOutFrameItemsAndHighlight) {
  ConsoleRig rig{{.mouse = Mouse::Installed}};
  PickMenu menu = MenuOf({"  apply as artist  ", " apply as musician ", "apply as programmer"});
  CreatePickMenu(rig.console, menu, kMenuFrame, 17, 30, "");

  EXPECT_EQ(menu.first, 1);
  EXPECT_EQ(menu.last, 3);
  EXPECT_EQ(menu.widest, 19);
  EXPECT_EQ(menu.current, 1);
  EXPECT_EQ(menu.target, 1);
  for (std::int16_t i = 1; i <= 3; ++i) {
    // The first item is one row below the frame's top at row 17, so the items stand on rows 18, 19
    // and 20.
    EXPECT_EQ(menu.PositionOf(i).row, 17 + i);
    EXPECT_EQ(menu.PositionOf(i).column, 31);
  }
  // The first list holds the text from row 1 down, the second a letter per cell for its attribute,
  // and the third says which attribute each letter means. The highlighted item's `h` is the pair
  // of `n` with its colours exchanged.
  const platform::GoldenGrid grid{
      {"",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       std::string(50, ' '),
       std::string(30, ' ') + "  apply as artist  ",
       std::string(30, ' ') + " apply as musician ",
       std::string(30, ' ') + "apply as programmer",
       std::string(29, ' ') + std::string(19, '\xC4')},
      {"",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       "",
       std::string(31, ' ') + std::string(17, 'k'),
       std::string(30, ' ') + std::string(19, 'h') + " s",
       std::string(30, ' ') + std::string(19, 'n') + " s",
       std::string(30, ' ') + std::string(19, 'n') + " s",
       std::string(29, ' ') + std::string(19, 'k') + "  s",
       std::string(30, ' ') + std::string(21, 's')},
      {{'k', AttributeOf(0, 0)},
       {'n', AttributeOf(9, 0)},
       {'h', AttributeOf(0, 9)},
       {'s', AttributeOf(8, 0)}},
  };
  EXPECT_EQ(platform::GridDifference(rig.machine.screen, grid), "");
}

// Creation moves the highlight from the last item to the first; with one item that is no move.
TEST(CreatePickMenu, OneItemShowsNoHighlight) {
  // The only item has index 5, so it is both first and last. MoveHighlight is asked to go from 5
  // to 5 and returns before it draws, which leaves the item in its normal colours at (4, 4), one
  // cell in from the frame's corner.
  ConsoleRig rig{{.mouse = Mouse::Installed}};
  PickMenu menu = MenuOf({"only"}, 5);
  CreatePickMenu(rig.console, menu, kMenuFrame, 3, 3, "");
  EXPECT_EQ(menu.current, 5);
  EXPECT_EQ(rig.Text(4, 4, 4), "only");
  EXPECT_EQ(rig.AttributeAt(4, 4), AttributeOf(9, 0));
}

// The second creation has another first index, fewer items and a stale current item. Two
// positions, not five, show that the old ones were dropped, and the highlight at (11, 21) belongs
// to item 2, the new first one.
TEST(CreatePickMenu, BuildsAnewFromTheItemsOfTheTime) {
  ConsoleRig rig{{.mouse = Mouse::Installed}};
  PickMenu menu = MenuOf({"one", "two", "three"});
  CreatePickMenu(rig.console, menu, kMenuFrame, 3, 3, "");
  menu.current = 3;
  menu.items = {2, {"abcd", "ef"}};
  CreatePickMenu(rig.console, menu, kMenuFrame, 10, 20, "");
  EXPECT_EQ(menu.first, 2);
  EXPECT_EQ(menu.last, 3);
  EXPECT_EQ(menu.widest, 4);
  EXPECT_EQ(menu.positions.size(), 2u);
  EXPECT_EQ(menu.current, 2);
  EXPECT_EQ(rig.AttributeAt(11, 21), AttributeOf(0, 9));
}

TEST(CreatePickMenu, LeavesThePointerShownWhenItWas) {
  ConsoleRig rig{{.mouse = Mouse::Installed}};
  std::int16_t buttonCount = 0;
  console::MouseReset(rig.console, buttonCount);
  console::MouseShow(rig.console);
  PickMenu menu = MenuOf({"one", "two"});
  CreatePickMenu(rig.console, menu, kMenuFrame, 3, 3, "");
  // The reset and the single show have brought the counter to 0, the shown state, and each hide
  // made during creation must have been matched by a show to come back to it.
  EXPECT_EQ(rig.machine.mouse.visibility(), 0);
}

// Every drawing operation hides the pointer first and shows it last, so the driver's counter
// ends where it started: a pointer hidden by a reset (or hidden twice) stays hidden.
TEST(PickMenuDrawing, LeavesAHiddenPointerHidden) {
  // With 0 the pointer is hidden by the reset alone; with 1 it is hidden one level deeper, so one
  // show too many would change the counter even though the pointer stayed invisible.
  for (const int hides : {0, 1}) {
    ConsoleRig rig{{.mouse = Mouse::Installed}};
    std::int16_t buttonCount = 0;
    console::MouseReset(rig.console, buttonCount);
    for (int i = 0; i < hides; ++i) console::MouseHide(rig.console);
    const int hidden = rig.machine.mouse.visibility();
    PickMenu menu = MenuOf({"one", "two", "three"});
    CreatePickMenu(rig.console, menu, kMenuFrame, 3, 3, "T");
    EXPECT_EQ(rig.machine.mouse.visibility(), hidden) << "CreatePickMenu";
    DrawMenuItems(rig.console, menu);
    EXPECT_EQ(rig.machine.mouse.visibility(), hidden) << "DrawMenuItems";
    // MoveHighlight writes the wrapped target back, so it needs a variable and not a literal.
    std::int16_t to = 3;
    MoveHighlight(rig.console, menu, 1, to);
    EXPECT_EQ(rig.machine.mouse.visibility(), hidden) << "MoveHighlight";
    // Source and target are both 3 here, which takes the early return that comes before the first
    // hide. The counter must balance on that path too.
    MoveHighlight(rig.console, menu, 3, to);
    EXPECT_EQ(rig.machine.mouse.visibility(), hidden) << "MoveHighlight to itself";
    DrawFrame(rig.console, kMenuFrame, 10, 10, 6, 3, "");
    EXPECT_EQ(rig.machine.mouse.visibility(), hidden) << "DrawFrame";
  }
}

struct HitCase {
  // A cell to probe and the index expected for it, where 0 stands for a miss, as MenuHitTest
  // itself reports one.
  std::int16_t row;
  std::int16_t column;
  std::int16_t item;
};

class MenuHitTestCases : public ::testing::TestWithParam<HitCase> {};

// Items "ab", "abcd" and "a" from (5, 11): every zone is four cells wide, columns 11 to 14.
TEST_P(MenuHitTestCases, ZonesAreWidestWide) {
  PickMenu menu = MenuOf({"ab", "abcd", "a"});
  menu.first = 1;
  menu.last = 3;
  menu.widest = 4;
  menu.positions = {{5, 11}, {6, 11}, {7, 11}};
  // Starts at a value that is neither an index nor 0, so a miss passes only if the function really
  // writes 0.
  std::int16_t item = -1;
  const bool hit = MenuHitTest(menu, item, GetParam().row, GetParam().column);
  EXPECT_EQ(item, GetParam().item);
  EXPECT_EQ(hit, GetParam().item != 0);
}

// Columns 11 and 14 are the two ends of a zone and 10 and 15 the cells just outside it; rows 4 and
// 8 lie just above and below the items. (7, 14) hits the one-character item well past its text.
INSTANTIATE_TEST_SUITE_P(Cells, MenuHitTestCases,
                         ::testing::Values(HitCase{5, 11, 1}, HitCase{5, 14, 1}, HitCase{7, 14, 3},
                                           HitCase{6, 12, 2}, HitCase{5, 10, 0}, HitCase{5, 15, 0},
                                           HitCase{4, 11, 0}, HitCase{8, 11, 0}));

TEST(MenuHitTest, FirstMatchInIndexOrderWins) {
  PickMenu menu = MenuOf({"x", "y"});
  menu.first = 1;
  menu.last = 2;
  menu.widest = 1;
  // Both items are given the same cell, which the normal layout never does, so that only the
  // search order decides.
  menu.positions = {{5, 5}, {5, 5}};
  std::int16_t item = 0;
  EXPECT_TRUE(MenuHitTest(menu, item, 5, 5));
  EXPECT_EQ(item, 1);
}

}  // namespace
}  // namespace toolkit
