/*
 * Writes texts to a test console and checks the cells, their attributes, the console cursor and
 * the beeps. Each test makes its own ConsoleRig, so nothing carries over from one to the next. The
 * results on row 25 depend on ResetTextViewport: before it the viewport ends at row 24, and after
 * it row 25 belongs to the viewport and scrolls with the rest.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "tests/support/console_rig.h"

namespace console {
namespace {

using test_support::ConsoleRig;

// A screen with each row's number written at its start, so scrolls show where rows went.
void NumberRows(ConsoleState& console) {
  ClearScreen(console);
  for (std::int16_t row = 1; row <= 25; ++row) {
    MoveCursor(console, row, 1);
    // WriteText adds no line end of its own, so filling row 25 does not scroll the numbered rows
    // away.
    WriteText(console, "row" + std::to_string(row));
  }
}

TEST(WriteTextTest, EightyCharactersWithWriteLineFillOneRow) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  // The 80th glyph leaves the cursor in column 81 of row 1 without wrapping, so the line end goes
  // to row 2 and no blank row comes between.
  WriteLine(rig.console, std::string(80, 'x'));
  EXPECT_EQ(rig.Row(1), std::string(80, 'x'));
  EXPECT_EQ(rig.Row(2), "");
  EXPECT_EQ(rig.console.cursorRow, 2);
  EXPECT_EQ(rig.console.cursorColumn, 1);
}

TEST(WriteTextTest, ATextThatDoesNotFitStartsOnTheNextRow) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 3, 75);
  // Columns 75 to 80 hold six characters, too few for ten, so the line end comes before the first
  // glyph and row 3 stays empty.
  WriteText(rig.console, "0123456789");
  EXPECT_EQ(rig.Row(3), "");
  EXPECT_EQ(rig.Row(4), "0123456789");
  EXPECT_EQ(rig.console.cursorColumn, 11);
}

TEST(WriteTextTest, FromColumnOneALongTextFlowsOn) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 3, 1);
  // At column 1 the fit check asks for no line end. The 100 characters are then written one by
  // one, and the 81st wraps to row 4.
  WriteText(rig.console, std::string(80, 'a') + std::string(20, 'b'));
  EXPECT_EQ(rig.Row(2), "");
  EXPECT_EQ(rig.Row(3), std::string(80, 'a'));
  EXPECT_EQ(rig.Row(4), std::string(20, 'b'));
  EXPECT_EQ(rig.console.cursorRow, 4);
  EXPECT_EQ(rig.console.cursorColumn, 21);
}

TEST(WriteTextTest, RowFullStateWrapsOnlyWithTheNextGlyph) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 5, 78);
  WriteText(rig.console, "abc");
  EXPECT_EQ(rig.console.cursorColumn, 81);
  EXPECT_EQ(rig.console.cursorRow, 5);
  // The version is compared across the empty write to show that it leaves the screen alone as well
  // as the cursor.
  const std::uint64_t before = rig.machine.screen.version();
  WriteText(rig.console, "");
  EXPECT_EQ(rig.machine.screen.version(), before);
  EXPECT_EQ(rig.console.cursorColumn, 81);
  WriteText(rig.console, "d");
  EXPECT_EQ(rig.Text(5, 78, 3), "abc");
  EXPECT_EQ(rig.Row(6), "d");
  WriteLine(rig.console, "");
  EXPECT_EQ(rig.console.cursorRow, 7);
}

TEST(WriteTextTest, LineEndOnRowTwentyFiveBeforeAndAfterResetTextViewport) {
  ConsoleRig rig;
  NumberRows(rig.console);
  MoveCursor(rig.console, 25, 10);
  // The x goes into column 10 of row 25. The line end then counts that row as row 24 and scrolls
  // rows 1 to 24 only, so row 25 keeps its text.
  WriteLine(rig.console, "x");
  EXPECT_EQ(rig.Row(1), "row2");
  EXPECT_EQ(rig.Row(23), "row24");
  EXPECT_EQ(rig.Row(24), "");  // the viewport's new bottom row
  EXPECT_EQ(rig.Row(25), "row25    x");
  EXPECT_EQ(rig.console.cursorRow, 24);
  EXPECT_EQ(rig.console.cursorColumn, 1);

  ResetTextViewport(rig.console);
  EXPECT_EQ(rig.console.cursorRow, 1);
  EXPECT_EQ(rig.Row(1), "row2");  // nothing on the screen changes
  MoveCursor(rig.console, 25, 1);
  WriteLine(rig.console, "y");
  EXPECT_EQ(rig.Row(1), "row3");
  // The y has replaced the r at the start of the old row 25, and now that the viewport reaches row
  // 25 the scroll carries that text up to row 24.
  EXPECT_EQ(rig.Row(24), "yow25    x");
  EXPECT_EQ(rig.Row(25), "");
  EXPECT_EQ(rig.console.cursorRow, 25);
}

TEST(WriteTextTest, ScrolledInRowsAndClearsUseTheCurrentColours) {
  ConsoleRig rig;
  SetColors(rig.console, 14, 1);
  ClearScreen(rig.console);
  // Background 1 and foreground 14 give 1 * 16 + 14 = 0x1E.
  EXPECT_EQ(rig.AttributeAt(25, 80), 0x1E);
  SetColors(rig.console, 0, 4);
  MoveCursor(rig.console, 24, 1);
  WriteLine(rig.console, "x");
  EXPECT_EQ(rig.AttributeAt(24, 1), 0x40);
  EXPECT_EQ(rig.AttributeAt(23, 1), 0x40);  // the x moved up
  // This row was on row 23 before the scroll, and it keeps the colours it was cleared with.
  EXPECT_EQ(rig.AttributeAt(22, 1), 0x1E);
}

TEST(WriteTextTest, ColoursOfWrittenCells) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  SetColors(rig.console, 0, 9);
  WriteText(rig.console, "a");
  SetColors(rig.console, 20, 0);
  WriteText(rig.console, "b");
  EXPECT_EQ(rig.AttributeAt(1, 1), 0x10);  // black on blue
  EXPECT_EQ(rig.AttributeAt(1, 2), 0x84);  // blinking red on black
}

TEST(WriteTextTest, ControlCodesActInsteadOfShowingGlyphs) {
  struct Case {
    const char* name;
    std::string text;
    std::string row10;  // from column 1
    int row, column;
  };
  // Each text starts at row 10, column 1, and row and column tell where the cursor ends. For the
  // tab, a leaves the cursor in column 2, seven blanks lead to column 9, and b goes there, which
  // gives column 10. For up, b lands on row 9, so row 10 shows only a. The last case passes its
  // length because the zero code would otherwise end the string.
  const Case cases[] = {
      {"carriage return", "ab\rc", "ab", 11, 2},
      {"line feed", "ab\nc", "ab", 11, 2},
      {"tab", "a\tb", "a       b", 10, 10},
      {"backspace and escape are glyphs", "a\x08\x1b", "a\x08\x1b", 10, 4},
      // clang-format off
      {"bell", "a\x07" "b", "ab", 10, 3},
      {"up", "a\x1e" "b", "a", 9, 3},
      {"down", "a\x1f" "b", "a", 11, 3},
      {"left", "ab\x1d" "c", "ac", 10, 3},
      {"right", "a\x1c" "b", "a b", 10, 4},
      {"home", "ab\x0b" "c", "ab", 1, 2},
      {"other codes below 32 are glyphs", std::string("a\x00\x01\x1a", 4), std::string("a\x00\x01\x1a", 4), 10, 5},
      // clang-format on
  };
  for (const Case& c : cases) {
    ConsoleRig rig;
    ClearScreen(rig.console);
    MoveCursor(rig.console, 10, 1);
    WriteText(rig.console, c.text);
    EXPECT_EQ(rig.Row(10), c.row10) << c.name;
    EXPECT_EQ(rig.console.cursorRow, c.row) << c.name;
    EXPECT_EQ(rig.console.cursorColumn, c.column) << c.name;
  }
}

TEST(WriteTextTest, ControlCodesCountInTheFitCheck) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 10, 80);
  WriteText(rig.console, "\x1e\x1e");
  EXPECT_EQ(rig.console.cursorRow, 9);  // line end to row 11 first, then up twice
  EXPECT_EQ(rig.console.cursorColumn, 1);
}

TEST(WriteTextTest, BellBeepsAndClearClears) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  WriteText(rig.console, "abc\x07");
  EXPECT_EQ(rig.Beeps(), 1);
  // Clearing also sends the cursor home, so the d lands on row 1. The literal is split because d
  // is a hex digit and would be read as part of the escape.
  WriteText(rig.console,
            "\x0c"
            "d");
  EXPECT_EQ(rig.Row(1), "d");
}

TEST(WriteTextTest, ACellReadBackWithCharAtActsAsItsControlCode) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  // The codes are put straight into the cells, since WriteText would act on 13 and 30 instead of
  // storing them.
  rig.machine.screen.Put(1, 1, {13, 7});
  rig.machine.screen.Put(1, 2, {30, 7});
  rig.machine.screen.Put(1, 3, {8, 7});
  MoveCursor(rig.console, 5, 5);
  WriteText(rig.console, std::string(1, static_cast<char>(CharAt(rig.console, 1, 1))));
  EXPECT_EQ(rig.console.cursorRow, 6);
  EXPECT_EQ(rig.console.cursorColumn, 1);
  WriteText(rig.console, std::string(1, static_cast<char>(CharAt(rig.console, 1, 2))));
  EXPECT_EQ(rig.console.cursorRow, 5);
  WriteText(rig.console, std::string(1, static_cast<char>(CharAt(rig.console, 1, 3))));
  // The up move left the cursor at row 5, column 1, and code 8 is written there as a glyph.
  EXPECT_EQ(rig.machine.screen.At(5, 1).code, 8);
}

TEST(WriteTextTest, RowTwentyFiveLiesOutsideTheViewportForCursorMoves) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 25, 80);
  // With the viewport ending at row 24, neither the up move nor the right move may leave row 25.
  WriteText(rig.console, "\x1e");
  WriteText(rig.console, "\x1c");
  EXPECT_EQ(rig.console.cursorRow, 25);
  EXPECT_EQ(rig.console.cursorColumn, 80);

  // From the row-full state a right move that cannot go on leaves the next glyph to wrap.
  MoveCursor(rig.console, 25, 1);
  WriteText(rig.console, std::string(80, 'x') +
                             "\x1c"
                             "c");
  EXPECT_EQ(rig.Row(25), std::string(80, 'x'));
  // The wrap before c is a line end from row 25, which counts as row 24. Rows 1 to 24 scroll, c
  // goes to column 1 of row 24, and row 25 keeps its 80 letters.
  EXPECT_EQ(rig.Row(24), "c");
  EXPECT_EQ(rig.console.cursorColumn, 2);
}

TEST(CharAtTest, CodeZeroReadsAsBlankAndTheCursorStays) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  rig.machine.screen.Put(25, 80, {0, 7});
  rig.machine.screen.Put(1, 1, {219, 0x1F});
  MoveCursor(rig.console, 3, 4);
  EXPECT_EQ(CharAt(rig.console, 25, 80), 32);
  // A code above 127 must come back as 219, not as a negative number.
  EXPECT_EQ(CharAt(rig.console, 1, 1), 219);
  EXPECT_EQ(rig.console.cursorRow, 3);
  EXPECT_EQ(rig.console.cursorColumn, 4);
}

TEST(ClearScreenTest, CursorGoesToTheViewportTop) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  WriteText(rig.console, "abc");
  // The z puts text and cursor on row 25, outside the viewport, so the checks show that the clear
  // reaches that row too and brings the cursor back to row 1.
  MoveCursor(rig.console, 25, 3);
  WriteText(rig.console, "z");
  ClearScreen(rig.console);
  EXPECT_EQ(rig.Row(1), "");
  EXPECT_EQ(rig.Row(25), "");
  EXPECT_EQ(rig.console.cursorRow, 1);
  EXPECT_EQ(rig.console.cursorColumn, 1);
}

TEST(MoveCursorTest, RowTwentyFiveColumnSeventyNineIsAcceptedBeforeAndAfterReset) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 25, 79);
  EXPECT_EQ(rig.console.cursorRow, 25);
  ResetTextViewport(rig.console);
  MoveCursor(rig.console, 25, 79);
  EXPECT_EQ(rig.console.cursorColumn, 79);
}

}  // namespace
}  // namespace console
