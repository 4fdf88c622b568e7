/*
 * Checks the screen rules on plain values, with no console or screen set up. Tables of cases run
 * through one loop each, and the inputs are added to the failure message so that the failing case
 * can be found. The cases gather at the edges: columns 80 and 81, rows 24 and 25, and viewports
 * that end at either row.
 */
#include "console/screen_rules.h"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(AttributeTest, ColourPairsGiveTheCellAttribute) {
  struct Case {
    int foreground, background;
    std::uint8_t attribute;
  };
  // In 16 on 8 both masks leave 0, so only the blink bit remains; 31 on 7 sets all eight bits.
  const Case cases[] = {
      {7, 0, 0x07},   {0, 9, 0x10},  // background 9 shows as blue
      {20, 0, 0x84},                 // blinking red
      {15, 15, 0x7F}, {31, 7, 0xFF}, {16, 8, 0x80}, {0, 0, 0x00},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Attribute(c.foreground, c.background), c.attribute) << c.foreground << " on " << c.background;
  }
}

TEST(FitCheckTest, LineEndOnlyWhenTheTextDoesNotFitAndTheCursorIsPastColumnOne) {
  struct Case {
    std::size_t length;
    int column;
    bool lineEnd;
  };
  // At column 81 no cell is left: an empty text still fits, while a single character needs a line
  // end. At column 1 even 100 characters start where they are, since a new row would offer no more
  // room.
  const Case cases[] = {
      {10, 75, true}, {6, 75, false}, {7, 75, true},  {100, 1, false}, {80, 1, false},
      {0, 81, false}, {1, 81, true},  {1, 80, false}, {2, 80, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NeedsLineEndBefore(c.length, c.column), c.lineEnd) << c.length << " at " << c.column;
  }
}

TEST(FitCheckTest, OnePassOnlyForATextThatFitsWithoutControlCodes) {
  // Five characters from column 76 end in column 80; from column 77 the last one would need column
  // 81.
  EXPECT_TRUE(WritesInOnePass("hello", 76));
  EXPECT_FALSE(WritesInOnePass("hello", 77));
  // The literal is split because the b would otherwise be read as another hex digit of the escape.
  EXPECT_FALSE(
      WritesInOnePass("a\x1b"
                      "b",
                      1));
  // Bytes from 128 up can be negative as char, yet they must not be taken for control codes.
  EXPECT_TRUE(WritesInOnePass("\xFF\x80", 1));
}

TEST(LineEndTest, RowTwentyFiveCountsAsTheViewportBottom) {
  struct Case {
    int row;
    Viewport viewport;
    LineEndStep step;
  };
  // Row 24 scrolls only while it is the bottom row; with the viewport ending at row 25 the same
  // row just moves on to 25.
  const Case cases[] = {
      {25, {1, 24}, {24, true}},  // before the first ResetTextViewport
      {25, {1, 25}, {25, true}},  // after it
      {24, {1, 24}, {24, true}}, {10, {1, 24}, {11, false}}, {24, {1, 25}, {25, false}},
  };
  for (const Case& c : cases) {
    const LineEndStep step = LineEndFrom(c.row, c.viewport);
    EXPECT_EQ(step.row, c.step.row) << "from row " << c.row << " viewport bottom " << c.viewport.bottom;
    EXPECT_EQ(step.scrolls, c.step.scrolls)
        << "from row " << c.row << " viewport bottom " << c.viewport.bottom;
  }
}

TEST(ControlCodeTest, OnlyTheTeletypeCodesAreControls) {
  for (int code = 0; code < 256; ++code) {
    // Ten codes in all. Backspace (8) and escape (27) are not among them and count as glyphs.
    const bool control = code == 7 || (code >= 9 && code <= 13) || (code >= 28 && code <= 31);
    EXPECT_EQ(ControlCodeOf(static_cast<std::uint8_t>(code)) != ControlCode::None, control) << code;
  }
}

TEST(ControlCodeTest, CursorMovesStayInsideTheViewport) {
  struct Case {
    ControlCode code;
    CellPosition from;
    Viewport viewport;
    CellPosition to;
  };
  const Case cases[] = {
      {ControlCode::Right, {5, 10}, {1, 24}, {5, 11}},
      {ControlCode::Right, {5, 80}, {1, 24}, {6, 1}},
      {ControlCode::Right, {5, 81}, {1, 24}, {6, 1}},
      {ControlCode::Right, {24, 80}, {1, 24}, {24, 80}},  // the viewport's bottom row
      {ControlCode::Right, {25, 80}, {1, 24}, {25, 80}},  // row 25 outside the viewport
      {ControlCode::Right, {24, 81}, {1, 24}, {24, 81}},  // no move keeps the row-full state
      {ControlCode::Right, {25, 81}, {1, 24}, {25, 81}},
      {ControlCode::Left, {5, 10}, {1, 24}, {5, 9}},
      {ControlCode::Left, {5, 1}, {1, 24}, {4, 80}},
      {ControlCode::Left, {1, 1}, {1, 24}, {1, 1}},
      {ControlCode::Left, {5, 81}, {1, 24}, {5, 79}},
      {ControlCode::Up, {5, 10}, {1, 24}, {4, 10}},
      {ControlCode::Up, {1, 10}, {1, 24}, {1, 10}},
      {ControlCode::Up, {25, 10}, {1, 24}, {25, 10}},
      {ControlCode::Up, {25, 10}, {1, 25}, {24, 10}},
      {ControlCode::Down, {5, 10}, {1, 24}, {6, 10}},
      {ControlCode::Down, {24, 10}, {1, 24}, {24, 10}},
      {ControlCode::Home, {17, 40}, {1, 25}, {1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MovedCursor(c.code, c.from, c.viewport), c.to)
        << static_cast<int>(c.code) << " from " << c.from.row << "," << c.from.column;
  }
}

TEST(ControlCodeTest, TabGoesToTheNextOfColumnsNineSeventeenAndSoOn) {
  // Column 81 behaves like column 1: (81 - 1) % 8 is 0, so a full 8 blanks follow.
  const std::pair<int, int> cases[] = {{1, 8}, {2, 7}, {8, 1}, {9, 8}, {73, 8}, {80, 1}, {81, 8}};
  for (const auto& [column, blanks] : cases) EXPECT_EQ(TabBlanks(column), blanks) << column;
}

}  // namespace
}  // namespace console
