/*
 * Runs commands through RunCommand and checks where their output lands on the text screen, where
 * the console cursor is left and which calls fail. Each test builds its own ConsoleRig and clears
 * the screen first, so the rows and the cursor are known before the command starts. The tests that
 * type a file take its path from the fixture's scratch folder.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "tests/support/console_rig.h"
#include "tests/support/scratch_folder.h"

namespace console {
namespace {

using test_support::ConsoleRig;
using test_support::ExpectFailure;

class RunCommandTest : public ::testing::Test {
 protected:
  test_support::ScratchFolder folder_;
};

TEST_F(RunCommandTest, TheCommandsOutputStartsAtTheConsoleCursor) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 5, 10);
  RunCommand(rig.console, "echo hello");
  // The nine blanks are columns 1 to 9, which the command leaves alone; the line end after hello
  // then takes the cursor to row 6.
  EXPECT_EQ(rig.Row(5), "         hello");
  EXPECT_EQ(rig.console.cursorRow, 6);
  EXPECT_EQ(rig.console.cursorColumn, 1);
  EXPECT_GE(rig.host.presentCount(), 1);
  EXPECT_FALSE(rig.machine.screen.cursor().visible);
}

TEST_F(RunCommandTest, FromTheRowFullStateTheOutputStartsInColumnEighty) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 5, 80);
  // The z fills column 80 and leaves the console cursor in column 81. The hardware cursor goes
  // back to column 80, so the a replaces the z and the b wraps to row 6.
  WriteText(rig.console, "z");
  RunCommand(rig.console, "echo ab");
  EXPECT_EQ(rig.machine.screen.At(5, 80).code, 'a');
  EXPECT_EQ(rig.Row(6), "b");
}

TEST_F(RunCommandTest, TypeOfAMissingFileLeavesTheMessageAndGoesOn) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  MoveCursor(rig.console, 3, 1);
  const std::string name = folder_.PathOf("none.ans");
  RunCommand(rig.console, "type " + name);
  EXPECT_EQ(rig.Row(3), "File not found - " + name);
  EXPECT_EQ(rig.console.cursorRow, 4);
  EXPECT_EQ(rig.console.cursorColumn, 1);
}

TEST_F(RunCommandTest, TypedColoursStayOnTheCellsAndTheConsoleColoursAreUnchanged) {
  folder_.Write("red.ans", "\x1b[31mRED\x1b[0m");
  ConsoleRig rig;
  SetColors(rig.console, 14, 1);
  ClearScreen(rig.console);
  RunCommand(rig.console, "type " + folder_.PathOf("red.ans"));
  EXPECT_EQ(rig.Row(1), "RED");
  // The mask keeps the foreground, 4 for red, and leaves the cell's background out of the check.
  EXPECT_EQ(rig.AttributeAt(1, 1) & 0x0F, 4);
  // The escape sequences take no cells and the file has no line end, so the cursor stands right
  // after the three letters.
  EXPECT_EQ(rig.console.cursorColumn, 4);
  EXPECT_EQ(rig.console.foreground, 14);
  EXPECT_EQ(rig.console.background, 1);
}

TEST_F(RunCommandTest, OutputEndingOnRowTwentyFiveBeforeResetIsFollowedByALineEnd) {
  for (const bool reset : {false, true}) {
    ConsoleRig rig;
    ClearScreen(rig.console);
    if (reset) ResetTextViewport(rig.console);
    MoveCursor(rig.console, 24, 1);
    WriteText(rig.console, "mark");
    MoveCursor(rig.console, 25, 1);
    RunCommand(rig.console, "echo hi");  // the device's line feed scrolls all 25 rows
    if (reset) {
      EXPECT_EQ(rig.Row(23), "mark");
      EXPECT_EQ(rig.Row(24), "hi");
      EXPECT_EQ(rig.console.cursorRow, 25);
    } else {
      // The device's scroll has put mark on row 23 and hi on row 24, with the cursor on row 25.
      // That is below the viewport's bottom row 24, so RunCommand adds a LineEnd, which scrolls
      // both up once more.
      EXPECT_EQ(rig.Row(22), "mark");
      EXPECT_EQ(rig.Row(23), "hi");
      EXPECT_EQ(rig.console.cursorRow, 24);
    }
    EXPECT_EQ(rig.console.cursorColumn, 1);
  }
}

TEST_F(RunCommandTest, ACommandOf124BytesRunsAndOneOf125Fails) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  // The five bytes of "echo " and 119 letters make exactly 124.
  RunCommand(rig.console, "echo " + std::string(119, 'x'));
  EXPECT_EQ(rig.Row(1), std::string(80, 'x'));
  ExpectFailure(
      rig, [](ConsoleState& console) { RunCommand(console, "echo " + std::string(120, 'x')); },
      "Illegal function call");
}

TEST_F(RunCommandTest, TheInterpreterIsFoundThroughComspec) {
  struct Case {
    std::vector<std::string> environment;
    bool runs;
  };
  const Case cases[] = {
      {{}, true},  // \COMMAND.COM
      {{"PATH=C:\\DOS", "COMSPEC=C:\\DOS\\COMMAND.COM"}, true},
      {{"COMSPEC=C:\\DOS\\4DOS.COM", "COMSPEC=C:\\COMMAND.COM"}, false},  // the first entry counts
      {{"comspec=C:\\COMMAND.COM", "COMSPEC=C:\\NONE.EXE"}, false},       // upper case only
  };
  for (const Case& c : cases) {
    ConsoleRig rig({.environment = c.environment});
    ClearScreen(rig.console);
    if (c.runs) {
      RunCommand(rig.console, "echo ran");
      EXPECT_EQ(rig.Row(1), "ran");
    } else {
      ExpectFailure(
          rig, [](ConsoleState& console) { RunCommand(console, "echo ran"); }, "Illegal function call");
      EXPECT_EQ(test_support::RowStartingWith(rig, "ran"), 0);
    }
  }
}

TEST_F(RunCommandTest, AnEmptyCommandRunsTheInterpreterUntilExit) {
  ConsoleRig rig;
  ClearScreen(rig.console);
  // The keys are queued before the call because an empty command gives the interpreter no /C, and
  // it reads from the keyboard until exit.
  rig.host.Type("echo inside\r").Type("exit\r");
  RunCommand(rig.console, "");
  EXPECT_NE(test_support::RowStartingWith(rig, "inside"), 0);
  EXPECT_TRUE(rig.host.ScriptDone());
}

}  // namespace
}  // namespace console
