/*
 * Checks which calls move the version of the screen and what reads outside its edges return. The
 * first test is a table of actions, each run on a fresh screen: no case sees the changes of
 * another, and the cursor starts at row 1, column 1, as the cases that expect no change need.
 */
#include "platform/text/text_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace platform {
namespace {

TEST(TextScreen, ChangesRaiseTheChangeMarkAndNothingElseDoes) {
  struct Case {
    std::string_view what;
    std::function<void(TextScreen&)> act;
    bool raises;
  };
  // The lambdas hold this cell by reference, so it has to outlive the table.
  const Cell red{'x', 0x04};
  const Case cases[] = {
      {"a cell on the screen", [&](TextScreen& s) { s.Put(25, 80, red); }, true},
      {"a cell above the screen", [&](TextScreen& s) { s.Put(0, 1, red); }, false},
      {"a cell beyond column 80", [&](TextScreen& s) { s.Put(1, 81, red); }, false},
      {"a cell below row 25", [&](TextScreen& s) { s.Put(26, 1, red); }, false},
      {"a scroll", [&](TextScreen& s) { s.ScrollUp(1, 25, Cell{}); }, true},
      {"a scroll of no rows", [&](TextScreen& s) { s.ScrollUp(5, 4, Cell{}); }, false},
      {"a fill", [&](TextScreen& s) { s.Fill(2, 2, 3, 3, red); }, true},
      {"the cursor moved", [&](TextScreen& s) { s.MoveCursor(3, 4); }, true},
      {"the cursor moved where it is", [&](TextScreen& s) { s.MoveCursor(1, 1); }, false},
      {"the cursor as it is", [&](TextScreen& s) { s.SetCursor(HardwareCursor{}); }, false},
      {"the cursor hidden",
       [&](TextScreen& s) {
         // Differs from a new screen's cursor in `visible` alone, so a raise can only come from
         // that field.
         s.SetCursor({.row = 1, .column = 1, .shape = CursorShape::ThinLine, .visible = false});
       },
       true},
      {"the cursor's shape",
       [&](TextScreen& s) {
         s.SetCursor({.row = 1, .column = 1, .shape = CursorShape::LowerHalf, .visible = true});
       },
       true},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    const std::uint64_t before = screen.version();
    c.act(screen);
    EXPECT_EQ(screen.version() != before, c.raises) << c.what;
  }
}

TEST(TextScreen, CellsOutsideTheScreenReadAsBlanks) {
  TextScreen screen;
  // Filled with a cell unlike the default, so that a read landing on a real cell could not pass
  // for a blank.
  screen.Fill(1, 1, 25, 80, Cell{'#', 0x1F});
  // Each position is one step past a different edge; row 25, column 81 would be index 2000, just
  // after the last cell.
  for (const auto& [row, column] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{26, 80}, std::pair{25, 81}}) {
    EXPECT_EQ(screen.At(row, column), Cell{}) << row << "," << column;
  }
  EXPECT_EQ(screen.At(25, 80), (Cell{'#', 0x1F}));
}

}  // namespace
}  // namespace platform
