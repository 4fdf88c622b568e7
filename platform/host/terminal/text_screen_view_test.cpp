/*
 * Feeds the bytes a text screen view returns to an emulated terminal and checks the cells that
 * result, so the tests hold for what a user sees and not for particular escape sequences. Each
 * view test changes the machine, calls Resize first, then Update for the differences, and must
 * feed each non-empty result for the emulator to keep up with the view. The remaining tests check
 * how colour mode and cursor style follow from TERM, COLORTERM and the terminfo entry.
 */
#include "platform/host/terminal/text_screen_view.h"

#include <gtest/gtest.h>

#include "platform/host/terminal/terminal_host.h"
#include "tests/support/e2e/emulated_terminal.h"

namespace platform::terminal {
namespace {

// The machine is declared before the view because members are constructed in that order and the
// view is built from it. True colour lets the cells be compared as exact RGB values.
struct ViewRig {
  Machine machine;
  TextScreenView view{machine, ColorMode::TrueColor, CursorStyle::Decscusr};
  e2e::EmulatedTerminal terminal{25, 80};

  void Show(const std::string& bytes) { terminal.Feed(bytes); }
};

TEST(TextScreenView, DrawsOnlyWhenTheScreenOrThePointerChanged) {
  ViewRig rig;
  rig.Show(rig.view.Resize({25, 80}));
  EXPECT_EQ(rig.view.Update(), "");
  // Rows and columns count from 1, so column 4 leaves three blanks before the Q. Attribute 4Eh is
  // background 4, red, under foreground 14.
  rig.machine.screen.Put(3, 4, Cell{'Q', 0x4E});
  rig.Show(rig.view.Update());
  EXPECT_EQ(rig.terminal.RowText(3), "   Q");
  EXPECT_EQ(rig.terminal.CellAt(3, 4).background, (e2e::Rgb{0xAA, 0, 0}));
  EXPECT_EQ(rig.view.Update(), "");
}

TEST(TextScreenView, ThePointerIsAnInvertedCellWhileTheDriverShowsIt) {
  ViewRig rig;
  rig.machine.mouse.Install(3);
  rig.machine.mouse.Reset();
  rig.machine.screen.Put(11, 21, Cell{'m', 0x1E});
  // The driver takes pixels of 8x8 cells counted from 0: 165 / 8 = 20 and 87 / 8 = 10, which is
  // row 11, column 21 counted from 1. The remainders 5 and 7 must not matter.
  rig.machine.mouse.SetPosition(8 * 20 + 5, 8 * 10 + 7);
  rig.Show(rig.view.Resize({25, 80}));
  EXPECT_EQ(rig.terminal.CellAt(11, 21).foreground, (e2e::Rgb{0xFF, 0xFF, 0x55}));  // hidden after reset
  rig.machine.mouse.Show();
  rig.Show(rig.view.Update());
  const e2e::ScreenCell pointer = rig.terminal.CellAt(11, 21);
  EXPECT_EQ(pointer.glyph, U'm');
  EXPECT_EQ(pointer.foreground, (e2e::Rgb{0x55, 0x55, 0xFF}));  // 1Eh XOR 77h = 69h
  EXPECT_EQ(pointer.background, (e2e::Rgb{0xAA, 0x55, 0x00}));
  rig.machine.mouse.Hide();
  rig.Show(rig.view.Update());
  EXPECT_EQ(rig.terminal.CellAt(11, 21).foreground, (e2e::Rgb{0xFF, 0xFF, 0x55}));
}

TEST(TextScreenView, ASmallTerminalShowsTheNoticeUntilItIsLargeEnough) {
  ViewRig rig;
  rig.machine.screen.Put(1, 1, Cell{'X', 0x07});
  rig.Show(rig.view.Resize({24, 80}));
  EXPECT_EQ(rig.terminal.RowText(1), "The terminal is 80x24; make it at least 80x25 (Ctrl+C leaves).");
  // While the notice stands a changed cell sends nothing; the Y must still appear once Resize
  // draws the whole screen.
  rig.machine.screen.Put(1, 2, Cell{'Y', 0x07});
  EXPECT_EQ(rig.view.Update(), "");
  EXPECT_EQ(rig.view.CursorAtEnd(), "\r\n");
  rig.Show(rig.view.Resize({30, 100}));
  EXPECT_EQ(rig.terminal.RowText(1), "XY");
}

TEST(TextScreenView, AtTheEndTheCursorStandsAtTheHardwareCursorCell) {
  ViewRig rig;
  rig.machine.screen.SetCursor({12, 7, CursorShape::ThinLine, false});
  rig.Show(rig.view.Resize({25, 80}));
  rig.Show(rig.view.CursorAtEnd());
  EXPECT_EQ(rig.terminal.cursorRow(), 12);
  EXPECT_EQ(rig.terminal.cursorColumn(), 7);
}

TEST(TerminalTraits, FromTermColortermAndTerminfo) {
  struct Case {
    const char* term;
    const char* colorTerm;
    TerminfoFacts facts;
    TerminalTraits traits;
  };
  // A COLORTERM of truecolor or the first terminfo flag gives true colour. Otherwise the count
  // decides: 256 gives the indexed mode, while 8 and the unknown -1 both give 16 colours.
  for (const Case& c : {
           // clang-format off
           Case{"xterm-256color", "truecolor", {false, 256}, {ColorMode::TrueColor, CursorStyle::Decscusr}},
           Case{"xterm-256color", nullptr, {false, 256}, {ColorMode::Indexed256, CursorStyle::Decscusr}},
           // clang-format on
           Case{"tmux-direct", nullptr, {true, 256}, {ColorMode::TrueColor, CursorStyle::Decscusr}},
           Case{"linux", nullptr, {false, 8}, {ColorMode::Ansi16, CursorStyle::LinuxConsole}},
           Case{"dumb", nullptr, {false, -1}, {ColorMode::Ansi16, CursorStyle::Decscusr}},
           Case{nullptr, nullptr, {false, -1}, {ColorMode::Ansi16, CursorStyle::Decscusr}},
       }) {
    const TerminalTraits traits = TraitsOf(c.term, c.colorTerm, c.facts);
    EXPECT_EQ(traits.colorMode, c.traits.colorMode) << (c.term ? c.term : "(none)");
    EXPECT_EQ(traits.cursorStyle, c.traits.cursorStyle) << (c.term ? c.term : "(none)");
  }
}

TEST(Terminfo, KnowsTheColourCountOfCommonTerminals) {
  EXPECT_EQ(ReadTerminfo("xterm-256color", -1).colors, 256);
  EXPECT_EQ(ReadTerminfo("linux", -1).colors, 8);
  EXPECT_EQ(ReadTerminfo("no-such-terminal-here", -1).colors, -1);
  EXPECT_EQ(ReadTerminfo(nullptr, -1).colors, -1);
}

TEST(Terminfo, KnowsWhichTerminalsMoveTheCursor) {
  EXPECT_TRUE(ReadTerminfo("xterm-256color", -1).cursorAddressing);
  EXPECT_TRUE(ReadTerminfo("linux", -1).cursorAddressing);
  // An entry that lacks cursor movement is still known, which tells it apart from a name without
  // any entry.
  const TerminfoFacts dumb = ReadTerminfo("dumb", -1);
  EXPECT_TRUE(dumb.known);
  EXPECT_FALSE(dumb.cursorAddressing);
  EXPECT_FALSE(ReadTerminfo("no-such-terminal-here", -1).known);
}

}  // namespace
}  // namespace platform::terminal
