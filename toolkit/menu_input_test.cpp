/*
 * The menu's input code is driven here on a rig, with keys passed in directly and mouse events
 * played from the host's script. Results are checked in three places: the menu's current item, the
 * returned choice and the attributes on the screen, which show where the highlight really is.
 * Several mouse tests leave events in the script on purpose, and finding them unplayed proves that
 * a wait ended where it should.
 */
#include "toolkit/menu_input.h"

#include <gtest/gtest.h>

#include "tests/support/console_rig.h"

namespace toolkit {
namespace {

using namespace std::string_literals;
using platform::ScriptEvent;
using test_support::AttributeOf;
using test_support::ConsoleRig;
using test_support::Mouse;

constexpr FrameColors kMenuFrame{0, 0, 0, 0, 9, 0};
constexpr std::uint8_t kNormal = AttributeOf(9, 0);
// Only three bits of the background survive, so colour 9 becomes 1 and this value is 16, while
// kNormal is 9.
constexpr std::uint8_t kHighlight = AttributeOf(0, 9);

struct KeyCase {
  std::string key;
  MenuKeyAction action;
};

class MenuKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MenuKeyTable, ComparesTheWholeKeyText) {
  EXPECT_EQ(MenuKeyActionFor(GetParam().key), GetParam().action);
}

// Texts with a character 0 need the s suffix, since a plain literal would end at the zero and give
// an empty string. The None cases are near misses: a missing zero, a small letter, one character
// too many.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeyTable,
    ::testing::Values(KeyCase{"\0H"s, MenuKeyAction::Previous}, KeyCase{"\0K"s, MenuKeyAction::Previous},
                      KeyCase{"\0P"s, MenuKeyAction::Next}, KeyCase{"\0M"s, MenuKeyAction::Next},
                      KeyCase{"\0G"s, MenuKeyAction::First}, KeyCase{"\0I"s, MenuKeyAction::First},
                      KeyCase{"\0O"s, MenuKeyAction::Last}, KeyCase{"\0Q"s, MenuKeyAction::Last},
                      KeyCase{"\r", MenuKeyAction::Choose}, KeyCase{"", MenuKeyAction::None},
                      KeyCase{"H", MenuKeyAction::None}, KeyCase{"\0h"s, MenuKeyAction::None},
                      KeyCase{"\0H\0"s, MenuKeyAction::None}, KeyCase{"\r\n", MenuKeyAction::None},
                      KeyCase{"\x1B", MenuKeyAction::None}, KeyCase{"\t", MenuKeyAction::None},
                      KeyCase{"\0S"s, MenuKeyAction::None}, KeyCase{"8", MenuKeyAction::None}));

// Three items indexed 1 to 3; each case starts with `from` highlighted.
struct MoveCase {
  // `from` and `key` are the input; `current` and `choice` are the values expected afterwards.
  std::int16_t from;
  std::string key;
  std::int16_t current;
  std::int16_t choice;
};

class MenuKeyMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MenuKeyMoves, MoveWrapsOrChooses) {
  const MoveCase& c = GetParam();
  ConsoleRig rig{{.mouse = Mouse::Installed}};
  PickMenu menu;
  menu.items = {1, {"one", "two", "three"}};
  menu.normalFore = 9;
  CreatePickMenu(rig.console, menu, kMenuFrame, 2, 2, "");
  // No valid result is -1, so a handler that forgets to set the choice is noticed.
  std::int16_t choice = -1;
  // MoveHighlight can write the wrapped item back into its last argument, so it gets a copy and
  // not the constant test case.
  std::int16_t start = c.from;
  MoveHighlight(rig.console, menu, menu.current, start);
  menu.current = c.from;

  HandleMenuKey(rig.console, menu, c.key, choice);
  EXPECT_EQ(menu.current, c.current);
  // A key without an action returns before the target is set, so there is nothing to compare then.
  if (MenuKeyActionFor(c.key) != MenuKeyAction::None) {
    EXPECT_EQ(menu.target, c.current);
  }
  EXPECT_EQ(choice, c.choice);
  // Every item is checked, so an old highlight that was not taken away fails the test as well.
  // Item 1 is on row 3, just below the title row.
  for (std::int16_t item = 1; item <= 3; ++item) {
    EXPECT_EQ(rig.AttributeAt(2 + item, 3), item == c.current ? kHighlight : kNormal) << item;
  }
}

INSTANTIATE_TEST_SUITE_P(Moves, MenuKeyMoves,
                         ::testing::Values(MoveCase{1, "\0H"s, 3, 0}, MoveCase{1, "\0K"s, 3, 0},
                                           MoveCase{3, "\0P"s, 1, 0}, MoveCase{3, "\0M"s, 1, 0},
                                           MoveCase{2, "\0H"s, 1, 0}, MoveCase{2, "\0P"s, 3, 0},
                                           MoveCase{2, "\0G"s, 1, 0}, MoveCase{3, "\0I"s, 1, 0},
                                           MoveCase{1, "\0O"s, 3, 0}, MoveCase{2, "\0Q"s, 3, 0},
                                           MoveCase{2, "\r", 2, 2}, MoveCase{2, "a", 2, 0}));

TEST(HandleMenuKey, HomeOnTheFirstItemAndEnterRedrawNothing) {
  ConsoleRig rig{{.mouse = Mouse::Installed}};
  PickMenu menu;
  menu.items = {1, {"one", "two"}};
  CreatePickMenu(rig.console, menu, kMenuFrame, 2, 2, "");
  // The version stands for any change to the screen: Home aims at the item that is already
  // highlighted, and Enter does not move the highlight at all.
  const std::uint64_t before = rig.machine.screen.version();
  std::int16_t choice = 0;
  HandleMenuKey(rig.console, menu, "\0G"s, choice);
  HandleMenuKey(rig.console, menu, "\r", choice);
  EXPECT_EQ(rig.machine.screen.version(), before);
  EXPECT_EQ(choice, 1);
}

class MenuMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    std::int16_t buttonCount = 0;
    console::MouseReset(rig.console, buttonCount);
    console::MouseShow(rig.console);
    // All three texts are 19 characters long, so with the frame at (17, 30) the items cover
    // columns 31 to 49 of rows 18 to 20. The mouse positions in the tests rely on these bounds.
    menu.items = {1, {"  apply as artist  ", " apply as musician ", "apply as programmer"}};
    menu.normalFore = 9;
    CreatePickMenu(rig.console, menu, kMenuFrame, 17, 30, "");
  }

  // Reads the mouse as the caller does until the left button is down, then hands the press
  // over for tracking until its release.
  std::int16_t PressAndTrack() {
    std::int16_t buttons = 0;
    std::int16_t row = 0;
    std::int16_t column = 0;
    // Row and column come from the same reading that saw the button, so tracking starts where the
    // press happened.
    do {
      MouseTextStatus(rig.console, buttons, column, row);
    } while ((buttons & 1) == 0);
    std::int16_t choice = -1;
    HandleMenuMouse(rig.console, menu, choice, row, column);
    return choice;
  }

  std::uint8_t ItemAttribute(int item) const { return rig.AttributeAt(17 + item, 31); }

  ConsoleRig rig{{.mouse = Mouse::Installed}};
  PickMenu menu;
};

TEST_F(MenuMouse, HighlightFollowsADragAndTheReleaseChooses) {
  // The position and the button share one Poll, so the press is first seen on item 1. The drag
  // then passes item 2 and ends on the last column of item 3.
  rig.host.Poll({ScriptEvent::MouseToCell(18, 40), ScriptEvent::Buttons(1)})
      .MoveMouseToCell(19, 33)
      .MoveMouseToCell(20, 49)
      .SetMouseButtons(0)
      .MoveMouseToCell(18, 40);
  EXPECT_EQ(PressAndTrack(), 3);
  EXPECT_EQ(menu.current, 3);
  EXPECT_EQ(ItemAttribute(1), kNormal);
  EXPECT_EQ(ItemAttribute(3), kHighlight);
  EXPECT_FALSE(rig.host.ScriptDone()) << "tracking ends at the release";
}

TEST_F(MenuMouse, ReleaseOutsideChoosesNothingAndKeepsTheLastItemPassed) {
  // The pointer goes from item 1 to item 2, then to column 50, one past the items, and to row 23
  // below them. Those last two set the choice to 0 without moving the highlight.
  rig.host.Poll({ScriptEvent::MouseToCell(18, 31), ScriptEvent::Buttons(1)})
      .MoveMouseToCell(19, 31)
      .MoveMouseToCell(19, 50)
      .MoveMouseToCell(23, 40)
      .SetMouseButtons(0);
  EXPECT_EQ(PressAndTrack(), 0);
  EXPECT_EQ(menu.current, 2);
  EXPECT_EQ(ItemAttribute(2), kHighlight);
}

TEST_F(MenuMouse, PressOutsideTheItemsReturnsAtOnce) {
  rig.host.Poll({ScriptEvent::MouseToCell(17, 31), ScriptEvent::Buttons(1)})
      .MoveMouseToCell(18, 50)
      .SetMouseButtons(0);
  EXPECT_EQ(PressAndTrack(), 0);
  // The button is still down because the first call did not wait, so this call finds a press at
  // once. Both the title row and column 50 miss the items.
  EXPECT_EQ(PressAndTrack(), 0);
  EXPECT_EQ(menu.current, 1);
  EXPECT_FALSE(rig.host.ScriptDone()) << "the release is not waited for";
}

TEST_F(MenuMouse, TextStatusGivesTheCellUnderThePointer) {
  // These are the last units of the screen: 639 / 8 + 1 = 80 and 199 / 8 + 1 = 25. Buttons 5 sets
  // bits 0 and 2, and both must come back.
  rig.host.Poll({ScriptEvent::MouseTo(8 * 79 + 7, 8 * 24 + 7), ScriptEvent::Buttons(5)});
  std::int16_t buttons = 0;
  std::int16_t column = 0;
  std::int16_t row = 0;
  while (buttons == 0) {
    MouseTextStatus(rig.console, buttons, column, row);
  }
  EXPECT_EQ(buttons, 5);
  EXPECT_EQ(column, 80);
  EXPECT_EQ(row, 25);
}

TEST_F(MenuMouse, WaitMouseReleaseWaitsForEveryButton) {
  // A button is down before the first reading, otherwise the wait would end at once. The value
  // then goes to 6, which still waits, and to 0, which ends it; the final press stays in the
  // script.
  rig.machine.mouse.HostButtons(2);
  rig.host.SetMouseButtons(6).SetMouseButtons(0).SetMouseButtons(1);
  WaitMouseRelease(rig.console);
  EXPECT_EQ(rig.machine.mouse.buttons(), 0);
  EXPECT_FALSE(rig.host.ScriptDone());
}

TEST(MenuMouseWithoutDriver, ReadsRowOneColumnOneAndNoButton) {
  ConsoleRig rig;
  rig.host.Pause(std::chrono::milliseconds(1));  // the status's wait for news ends
  // The starting values differ from the expected ones, so the test shows that all three are
  // written even without a driver. Position 0, 0 becomes cell 1, 1.
  std::int16_t buttons = -1;
  std::int16_t column = 0;
  std::int16_t row = 0;
  MouseTextStatus(rig.console, buttons, column, row);
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 1);
}

}  // namespace
}  // namespace toolkit
