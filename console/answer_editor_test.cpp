/*
 * Runs whole readings of ReadAnswer on a ConsoleRig and checks what they leave behind. Each test
 * places the cursor, queues every key, and only then lets the reading run until Enter ends it.
 * Type and Press deliver keys that are awaited one by one, while TypeAhead makes several wait
 * together, which decides how they are grouped. The checks cover the answer, the screen rows, the
 * beeps and the cursors recorded at the waits, where entry 0 is the wait before the first key.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "tests/support/console_rig.h"

namespace console {
namespace {

using namespace platform::keys;
using platform::CodeOf;
using platform::KeyCode;
using platform::KeyForCharacter;
using platform::Modifier;
using platform::NamedKey;
using test_support::ConsoleRig;

// The answer starts as "unchanged", so a reading that never stores one cannot pass for an empty
// answer. The nullopt means that the reading returned without ending the run.
std::string Read(ConsoleRig& rig) {
  std::string answer = "unchanged";
  EXPECT_EQ(rig.Run([&](ConsoleState& console) { ReadAnswer(console, answer); }), std::nullopt);
  return answer;
}

TEST(ReadAnswerTest, TypedLinesGiveTheirAnswers) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"  yes ", "yes"}, {"\" yes \"", " yes "}, {"\"xyz", "xyz"}, {"xy\"z", "xy\"z"}, {"", ""}, {"   ", ""},
  };
  for (const auto& [typed, answer] : cases) {
    ConsoleRig rig;
    ClearScreen(rig.console);
    rig.host.Type(typed).Press(kEnter);
    EXPECT_EQ(Read(rig), answer) << '[' << typed << ']';
    // For "  yes " the last nonblank index is 4, so five characters are expected. For empty or
    // blank input npos + 1 wraps to 0 and the expected row is empty.
    EXPECT_EQ(rig.Row(1), typed.substr(0, typed.find_last_not_of(' ') + 1));
    EXPECT_EQ(rig.console.cursorRow, 2);
  }
}

TEST(ReadAnswerTest, EditingKeysWorkOnTheScreen) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 17, 6);
  rig.host.Type("abcdef").Press(kHome).Press(kDelete).Press(kDelete).Press(kInsert).Type("X").Press(kEnter);
  // Home and two Deletes leave cdef, and the inserted X makes five bytes in columns 6 to 10, where
  // abcdef had reached column 11.
  EXPECT_EQ(Read(rig), "Xcdef");
  EXPECT_EQ(rig.Row(17), "     Xcdef");
  EXPECT_EQ(rig.machine.screen.At(17, 11).code, 32);  // the cell the shorter line left is blank
}

TEST(ReadAnswerTest, EscapeBlanksTheOldTextOnTheScreen) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 3, 75);
  // Six cells remain from column 75, so ghij wraps to row 4. Escape must blank cells on both rows,
  // and z goes back to column 75.
  rig.host.Type("abcdefghij").Press(kEscape).Type("z").Press(kEnter);
  EXPECT_EQ(Read(rig), "z");
  EXPECT_EQ(rig.Row(3), std::string(74, ' ') + "z");
  EXPECT_EQ(rig.Row(4), "");
}

TEST(ReadAnswerTest, TypingInTheCurrentColoursFromTheCursor) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  SetColors(rig.console, 0, 7);
  MoveCursor(rig.console, 18, 9);
  rig.host.Type("ok").Press(kEnter);
  EXPECT_EQ(Read(rig), "ok");
  EXPECT_EQ(rig.Text(18, 9, 2), "ok");
  EXPECT_EQ(rig.AttributeAt(18, 9), 0x70);
  // The cell before the start keeps the attribute from ClearScreen, which ran before SetColors.
  EXPECT_EQ(rig.AttributeAt(18, 8), 0x07);
}

TEST(ReadAnswerTest, TheLineWrapsAtOnceAfterColumnEighty) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 6, 1);
  WriteText(rig.console, "QR");
  MoveCursor(rig.console, 5, 78);
  // Three cells remain from column 78. After c the edit position 3 equals the capacity, so Show
  // adds the next row before Enter arrives.
  rig.host.Type("abc").Press(kEnter);
  EXPECT_EQ(Read(rig), "abc");
  EXPECT_EQ(rig.Text(5, 78, 3), "abc");
  EXPECT_EQ(rig.Text(6, 1, 2), " R");  // the new row's first cell blanked for the cursor
  // The cursor waited at row 6, column 1 as soon as column 80 was filled.
  const platform::HardwareCursor& waited = rig.watching.cursors.at(3);
  EXPECT_EQ(waited.row, 6);
  EXPECT_EQ(waited.column, 1);
  EXPECT_TRUE(waited.visible);
  EXPECT_EQ(rig.console.cursorRow, 7);  // the line end from the row of the edit position
}

TEST(ReadAnswerTest, AtRowTwentyFiveColumnSeventyNineBeforeResetRowsOneToTwentyFourScroll) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 24, 1);
  WriteText(rig.console, "was on 24");
  MoveCursor(rig.console, 25, 79);
  rig.host.Type("abc").Press(kEnter);
  EXPECT_EQ(Read(rig), "abc");
  // Row 25 lies outside the scrolling rows, so ab stays put. The line end after b scrolls the rows
  // above it and continues the line on row 24, where c is typed.
  EXPECT_EQ(rig.Text(25, 79, 2), "ab");
  // Enter's line end from row 24 scrolled once more.
  EXPECT_EQ(rig.Row(22), "was on 24");
  EXPECT_EQ(rig.Row(23), "c");
  EXPECT_EQ(rig.console.cursorRow, 24);
  const platform::HardwareCursor& afterSecond = rig.watching.cursors.at(2);
  EXPECT_EQ(afterSecond.row, 24);
  EXPECT_EQ(afterSecond.column, 1);
}

TEST(ReadAnswerTest, AWrappedLineEditedAcrossItsRows) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 10, 71);
  rig.host.Type("0123456789abc")
      .Press(kHome)
      .Press(kInsert)
      .Type("XY")
      .Press(kEnd)
      .Press(kBackspace)
      .Press(kEnter);
  // Ten cells fit on row 10. Inserting XY pushes 8 and 9 over to row 11 in front of abc, and
  // Backspace at the end then removes c.
  EXPECT_EQ(Read(rig), "XY0123456789ab");
  EXPECT_EQ(rig.Text(10, 71, 10), "XY01234567");
  EXPECT_EQ(rig.Row(11), "89ab");
  EXPECT_EQ(rig.console.cursorRow, 12);
}

TEST(ReadAnswerTest, FromTheRowFullStateTheLineStartsOnTheNextRow) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 7, 80);
  WriteText(rig.console, "?");
  rig.host.Type("no").Press(kEnter);
  // After the question mark in column 80 the first row has no cell left. Capacity 0 is not above
  // position 0, so Show adds row 8 before the first key is awaited.
  EXPECT_EQ(Read(rig), "no");
  EXPECT_EQ(rig.machine.screen.At(7, 80).code, '?');
  EXPECT_EQ(rig.Row(8), "no");
  EXPECT_EQ(rig.watching.cursors.at(0).row, 8);
  EXPECT_EQ(rig.watching.cursors.at(0).column, 1);
}

TEST(ReadAnswerTest, RowsOfTheLineMoveUpWithAScroll) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 23, 75);
  const std::string typed = "012345" + std::string(80, 'm') + "end";
  rig.host.Type(typed).Press(kHome).Type("X").Press(kEnter);
  EXPECT_EQ(Read(rig), "X" + typed.substr(1));
  // The line fills six cells of row 23 and all of row 24, so its third row scrolls the screen.
  // AddRow then moves the stored rows to 22 and 23; without that, X would land on row 23. Enter
  // from row 22 scrolls nothing further.
  EXPECT_EQ(rig.Text(22, 75, 6), "X12345");
  EXPECT_EQ(rig.Row(23), std::string(80, 'm'));
  EXPECT_EQ(rig.Row(24), "end");
}

TEST(ReadAnswerTest, CursorShapeShowsTheMode) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  rig.host.Type("a").Press(kInsert).Press(kLeft).Press(kEnter);
  EXPECT_EQ(Read(rig), "a");
  const auto& seen = rig.watching.cursors;
  // Stops the test when there are too few waits, because the indexing below is unchecked.
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[1].shape, platform::CursorShape::ThinLine);
  EXPECT_EQ(seen[2].shape, platform::CursorShape::LowerHalf);
  EXPECT_EQ(seen[3].shape, platform::CursorShape::ThinLine);  // Left switched insert off
  EXPECT_EQ(seen[3].column, 1);
  EXPECT_FALSE(rig.machine.screen.cursor().visible);
}

TEST(ReadAnswerTest, TheHardwareCursorIsHiddenExceptWhileAKeyIsAwaited) {
  ConsoleRig rig;
  EXPECT_FALSE(rig.machine.screen.cursor().visible);
  ClearScreen(rig.console);
  rig.host.Type("a").Press(kEnter);
  Read(rig);
  for (const platform::HardwareCursor& cursor : rig.watching.cursors) EXPECT_TRUE(cursor.visible);
  EXPECT_FALSE(rig.machine.screen.cursor().visible);
}

TEST(ReadAnswerTest, RejectedLineOnRowSeventeenIsAskedAgainAtRowTwenty) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 17, 6);
  rig.host.Type("a,b").Press(kEnter).Type("ok").Press(kEnter);
  EXPECT_EQ(Read(rig), "ok");
  // Enter moves to row 18, the line end before the message to row 19, and the one after it to row
  // 20, where a new line begins.
  EXPECT_EQ(rig.Row(17), "     a,b");
  EXPECT_EQ(rig.Row(18), "");
  EXPECT_EQ(rig.Row(19), "Redo from start");
  EXPECT_EQ(rig.Row(20), "ok");
  EXPECT_EQ(rig.console.cursorRow, 21);
}

TEST(ReadAnswerTest, EveryRejectedLineIsAskedAgain) {
  for (std::string_view rejected : {"a,b", "\"a\"b", ","}) {
    ConsoleRig rig;
    ClearScreen(rig.console);
    rig.host.Type(rejected).Press(kEnter).Type(rejected).Press(kEnter).Type("fine").Press(kEnter);
    EXPECT_EQ(Read(rig), "fine") << rejected;
    EXPECT_EQ(rig.Row(3), "Redo from start") << rejected;
    EXPECT_EQ(rig.Row(6), "Redo from start") << rejected;
    EXPECT_EQ(rig.Row(7), "fine") << rejected;
  }
}

TEST(ReadAnswerTest, RightAtTheEndAddsABlank) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  rig.host.Type("\"a").Press(kRight).Press(kEnter).Type("a").Press(kRight).Press(kEnter);
  // The open quote keeps the blank that Right added. In the second line, without a quote, the same
  // blank is trimmed.
  EXPECT_EQ(Read(rig), "a ");
  EXPECT_EQ(Read(rig), "a");
}

TEST(ReadAnswerTest, The256thCharacterBeepsAndIsNotTaken) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  ResetTextViewport(rig.console);
  rig.host.Type(std::string(255, 'x')).Type("y").Press(kEnter);
  EXPECT_EQ(Read(rig), std::string(255, 'x'));
  EXPECT_EQ(rig.Beeps(), 1);
  // Three full rows hold 240 bytes, which leaves 15 for row 4.
  EXPECT_EQ(rig.Row(4), std::string(15, 'x'));
}

TEST(ReadAnswerTest, ATypedAheadGroupThatWouldPassTheLimitIsDroppedWhole) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  rig.host.Type(std::string(250, 'x')).TypeAhead("abcdefgh").Type("yz").Press(kEnter);
  // The group would make 258 bytes, so none of its eight characters is taken, though five would
  // fit. One beep answers the whole group, and y and z still fit afterwards.
  EXPECT_EQ(Read(rig), std::string(250, 'x') + "yz");
  EXPECT_EQ(rig.Beeps(), 1);
}

TEST(ReadAnswerTest, TypeAheadIsTakenInGroupsOfSixteen) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  // 240 bytes in 15 groups, then a group of 16 that would make 256: dropped whole.
  rig.host.TypeAhead(std::string(256, 'x') + "\r");
  // Enter is the 257th key, so it is taken by itself after the refused group and ends the line.
  std::string answer;
  const auto exit = rig.Run([&](ConsoleState& console) { ReadAnswer(console, answer); });
  EXPECT_EQ(exit, std::nullopt);
  EXPECT_EQ(answer, std::string(240, 'x'));
  EXPECT_EQ(rig.Beeps(), 1);
}

TEST(ReadAnswerTest, KeysTypedAheadAfterEnterAreForTheNextReading) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  rig.host.TypeAhead("one\rtwo\r");
  // All eight keys fit in one look at the keyboard, but TakeWaitingKeys returns at the first Enter
  // and leaves the rest queued.
  EXPECT_EQ(Read(rig), "one");
  EXPECT_EQ(Read(rig), "two");
  EXPECT_EQ(rig.Row(1), "one");
  EXPECT_EQ(rig.Row(2), "two");
}

TEST(ReadAnswerTest, RefusedKeysBeepAndIgnoredKeysDoNot) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  // clang-format off
  rig.host.Type("a").Press(kUp).Press(kF1).Press(KeyForCharacter(10)).Press(KeyForCharacter(7))
      .Press(CodeOf(NamedKey::F3, Modifier::Shift)).Press(kNoCodePageForm).Press(kEnter);
  // clang-format on
  EXPECT_EQ(Read(rig), "a");
  // Six keys come between a and Enter: four beep, two pass silently, and none changes the line.
  EXPECT_EQ(rig.Beeps(), 4);
  EXPECT_EQ(rig.Row(1), "a");
}

TEST(ReadAnswerTest, EnterInTheMiddleOfAWrappedLineEndsFromTheEditPositionsRow) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 5, 75);
  rig.host.Type("abcdefghij").Press(kHome).Press(kEnter);
  EXPECT_EQ(Read(rig), "abcdefghij");
  // Home puts the edit position back on row 5, so the line end leads to row 6, although ghij
  // stands there. The answer is still the whole line.
  EXPECT_EQ(rig.console.cursorRow, 6);
  EXPECT_EQ(rig.console.cursorColumn, 1);
}

}  // namespace
}  // namespace console
