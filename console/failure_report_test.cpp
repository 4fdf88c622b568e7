/*
 * Checks how a run ends: by the failure report, by a normal end and by a break while an answer is
 * read. Each ending call goes through the rig's Run, which turns the program exit into a return
 * value, so the screen, keyboard and host script can be inspected afterwards. The report drops
 * keys for its first 200 ms, so an Enter meant for its prompt is scheduled later than that.
 * ScriptDone then tells whether scripted input was left over, which shows that no key was awaited
 * or which key ended the wait.
 */
#include "console/failure_report.h"

#include <gtest/gtest.h>

#include <cctype>

#include "console/console.h"
#include "console/string_space.h"
#include "tests/support/console_rig.h"

namespace console {
namespace {

using namespace std::chrono_literals;
using platform::keys::kEnter;
using test_support::ConsoleRig;
using test_support::ExpectFailure;
using test_support::RowStartingWith;

// Row by row, the line end before the message moves from row 5 to row 6, the one after it to row
// 7, and the one that opens the key prompt to row 8, which leaves row 7 blank. The line end after
// the key puts the cursor on row 9.
TEST(FailureReportTest, TheReportLineByLine) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 5, 10);
  SetColors(rig.console, 14, 1);
  WriteText(rig.console, "abc");
  // Captured outside the lambda so that the expected address is computed from the same call site
  // that Fail receives.
  const Where where = Where::current();
  rig.host.After(1s).Press(kEnter);
  EXPECT_EQ(rig.Run([&](ConsoleState& console) { Fail(console, "Illegal function call", where); }), 0);
  EXPECT_EQ(rig.Row(5), "         abc");
  EXPECT_EQ(rig.Row(6), "Illegal function call in module QORVAPP  at address " + AddressCode(where));
  EXPECT_EQ(rig.console.endLines.failure, rig.Row(6)) << "for standard error after the run";
  EXPECT_EQ(rig.Row(7), "");
  EXPECT_EQ(rig.Row(8), "Hit any key to return to system");
  EXPECT_EQ(rig.Row(9), "");
  EXPECT_EQ(rig.console.cursorRow, 9);
  EXPECT_EQ(rig.console.cursorColumn, 1);
  EXPECT_EQ(rig.AttributeAt(6, 1), rig.device.attribute());  // not the console's colours
  // 0x1E is background 1 times 16 plus foreground 14, the pair set above.
  EXPECT_NE(rig.AttributeAt(6, 1), 0x1E);
  const platform::HardwareCursor& cursor = rig.machine.screen.cursor();
  EXPECT_TRUE(cursor.visible);  // shown again as it was at start
  EXPECT_EQ(cursor.row, 9);
  EXPECT_EQ(cursor.column, 1);
}

// The 't' is in the buffer before the report starts. The scripted keys fall due at 150, 200 and
// 250 ms, so Enter is the first to outlive the pause, and the 'z' behind it must stay in the
// script.
TEST(FailureReportTest, KeysTypedAheadAndDuringThePauseAreDiscarded) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  rig.machine.keyboard.Push(platform::KeyForCharacter('t'));
  // 'p' comes during the 200 ms pause, 'q' as it ends, Enter after it.
  rig.host.After(150ms)
      .Press(platform::KeyForCharacter('p'))
      .After(50ms)
      .Press(platform::KeyForCharacter('q'));
  rig.host.After(50ms).Press(kEnter).Press(platform::KeyForCharacter('z'));
  EXPECT_EQ(rig.Run([&](ConsoleState& console) { MoveCursor(console, 1, 0); }), 0);
  EXPECT_FALSE(rig.host.ScriptDone());  // Enter, not 'p' or 'q', ended the key wait
  EXPECT_TRUE(rig.machine.keyboard.Empty());
  EXPECT_GE(rig.host.clock().Monotonic(), 250ms);
}

// Enter is scripted without a delay, so a single wait for input would take it; its remaining in
// the script proves that neither the pause nor the key wait ran. The message is on row 2 because
// the report ends the line on row 1 first.
TEST(FailureReportTest, RedirectedInputSkipsTheKeyWait) {
  ConsoleRig rig({.streams = {.inputRedirected = true, .outputRedirected = false}});
  ClearScreen(rig.console);
  rig.host.Press(kEnter);
  EXPECT_EQ(rig.Run([&](ConsoleState& console) { SetColors(console, 32, 0); }), 0);
  EXPECT_EQ(RowStartingWith(rig, "Illegal function call in module QORVAPP  at address "), 2);
  EXPECT_EQ(RowStartingWith(rig, "Hit any key"), 0);
  EXPECT_FALSE(rig.host.ScriptDone());
}

TEST(FailureReportTest, RedirectedOutputTakesTheReportAsPlainBytes) {
  ConsoleRig rig({.streams = {.inputRedirected = false, .outputRedirected = true}});
  ClearScreen(rig.console);
  const Where where = Where::current();
  ::testing::internal::CaptureStdout();
  const auto exit = rig.Run([&](ConsoleState& console) { Fail(console, "Disk full", where); });
  // The capture is ended before the checks, so a failed check can still print its own text.
  const std::string written = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(exit, 0);
  EXPECT_EQ(written, "\r\nDisk full in module QORVAPP  at address " + AddressCode(where) + "\r\n");
  // With output redirected the report must leave the text screen untouched.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rig.Row(row), "");
}

// The values lie just outside what is accepted, such as row 0 or 26, column 0 or 81, foreground -1
// or 32 and background 16. Each call gets a fresh rig because it ends its run.
TEST(FailureReportTest, IllegalFunctionCalls) {
  const std::function<void(ConsoleState&)> calls[] = {
      [](ConsoleState& c) { MoveCursor(c, 26, 1); }, [](ConsoleState& c) { MoveCursor(c, 1, 0); },
      [](ConsoleState& c) { MoveCursor(c, 1, 81); }, [](ConsoleState& c) { MoveCursor(c, 0, 1); },
      [](ConsoleState& c) { SetColors(c, 32, 0); },  [](ConsoleState& c) { SetColors(c, -1, 0); },
      [](ConsoleState& c) { SetColors(c, 0, 16); },  [](ConsoleState& c) { CharAt(c, 26, 1); },
      [](ConsoleState& c) { CharAt(c, 1, 81); },     [](ConsoleState& c) { CharAt(c, 0, 0); },
  };
  for (const auto& call : calls) {
    ConsoleRig rig;
    ClearScreen(rig.console);
    ExpectFailure(rig, call, "Illegal function call");
  }
}

TEST(FailureReportTest, TextStorageThatCannotBeHadIsOutOfStringSpace) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  ExpectFailure(
      rig,
      [](ConsoleState& console) {
        WithStringSpace(console, Where::current(), [] {
          std::string text;
          // A size above max_size makes resize throw before it allocates, so the result does not
          // depend on how much memory the machine has.
          text.resize(text.max_size() + 1);
        });
      },
      "Out of string space");
}

// Accepts four hex digits, a colon at index 4 and four more digits. Lower-case letters are
// refused.
bool IsAddressForm(const std::string& code) {
  if (code.size() != 9 || code[4] != ':') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 7, 8}) {
    // The cast is needed because isdigit is undefined for negative char values.
    if (!std::isdigit(static_cast<unsigned char>(code[i])) && (code[i] < 'A' || code[i] > 'F')) return false;
  }
  return true;
}

// The code hashes the file name and the line number, so the two locations must stay on separate
// lines to give different codes.
TEST(AddressCodeTest, StablePerCallSiteAndUpperCaseHex) {
  const Where first = Where::current();
  const Where second = Where::current();
  EXPECT_TRUE(IsAddressForm(AddressCode(first))) << AddressCode(first);
  EXPECT_EQ(AddressCode(first), AddressCode(first));
  EXPECT_NE(AddressCode(first), AddressCode(second));
  EXPECT_EQ(FailureLine("Disk full", first), "Disk full in module QORVAPP  at address " + AddressCode(first));
}

TEST(EndProgramTest, LeavesTheScreenAndExitsWithZero) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  WriteText(rig.console, "last words");
  // Cells are stored row by row and compared below in the same order, attributes included.
  std::vector<platform::Cell> before;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) before.push_back(rig.machine.screen.At(row, column));
  rig.host.Press(kEnter);
  EXPECT_EQ(rig.Run([](ConsoleState& console) { EndProgram(console); }), 0);
  std::size_t i = 0;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) EXPECT_EQ(rig.machine.screen.At(row, column), before[i++]);
  EXPECT_FALSE(rig.host.ScriptDone());  // no key awaited
  EXPECT_TRUE(rig.machine.screen.cursor().visible);
  // The ten characters of "last words" leave the cursor in column 11.
  EXPECT_EQ(rig.machine.screen.cursor().column, 11);
}

// Home moves the editing position back to the start of the answer, yet *Break* must follow "ab"
// and not overwrite it. The prompt comes on the very next row, without the blank row of a failure
// report, and the caller's string keeps its old value.
TEST(BreakTest, CtrlCAndCtrlBreakWriteBreakAtTheEndOfTheLine) {
  for (platform::KeyCode breakKey : {platform::KeyForCharacter(3), platform::keys::kCtrlBreak}) {
    ConsoleRig rig;
    ClearScreen(rig.console);
    MoveCursor(rig.console, 10, 5);
    rig.host.Type("ab").Press(platform::keys::kHome).Press(breakKey).After(1s).Press(kEnter);
    std::string answer = "unchanged";
    EXPECT_EQ(rig.Run([&](ConsoleState& console) { ReadAnswer(console, answer); }), 0);
    EXPECT_EQ(answer, "unchanged");
    EXPECT_EQ(rig.Row(10), "    ab*Break*");
    EXPECT_EQ(rig.Row(11), "Hit any key to return to system");
    EXPECT_EQ(RowStartingWith(rig, "Illegal"), 0);
    EXPECT_TRUE(rig.host.ScriptDone());
    EXPECT_EQ(rig.console.cursorRow, 12);
  }
}

}  // namespace
}  // namespace console
