// The terminal host end to end: the probe program in a pseudo-terminal, read by libvterm.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/host/terminal/colors.h"
#include "platform/host/terminal/text_screen_view.h"
#include "platform/text/cp437.h"
#include "tests/support/e2e/pty_terminal.h"

namespace platform::terminal {
namespace {

using e2e::EmulatedTerminal;
using e2e::MouseAction;
using e2e::MouseButton;
using e2e::PtyTerminal;

// The default for StartProbe, which takes an environment of two or more entries as one that
// settles COLORTERM itself.
const std::vector<std::pair<std::string, std::string>> kTrueColor = {{"TERM", "xterm-256color"},
                                                                     {"COLORTERM", "truecolor"}};

// Launches the probe in a pseudo-terminal and returns once row 10 shows "keys 0", so that a test's
// first key or signal meets a program that has already drawn its screen. It returns a value, so
// failures are recorded without ending the test: null comes back when the launch fails, and each
// caller asserts on that, while a probe that never drew its screen is still handed over.
std::unique_ptr<PtyTerminal> StartProbe(
    const std::vector<std::pair<std::string, std::string>>& environment = kTrueColor,
    std::vector<std::string> argv = {TERMINAL_PROBE}, bool asJob = false) {
  e2e::LaunchOptions options;
  options.argv = std::move(argv);
  options.setEnvironment = environment;
  options.limits = {{RLIMIT_CORE, 0}};  // the signals that dump core leave no file behind
  options.asJob = asJob;
  // A test that passes just TERM wants no 24-bit colour, and a COLORTERM inherited from whoever
  // runs the tests would switch it on.
  if (environment.size() < 2) options.unsetEnvironment = {"COLORTERM"};
  std::string error;
  std::unique_ptr<PtyTerminal> terminal = PtyTerminal::Launch(options, error);
  EXPECT_NE(terminal, nullptr) << error;
  if (terminal && !terminal->WaitForText(10, "keys 0")) {
    ADD_FAILURE() << "the probe did not start:\n" << terminal->screen().Text();
  }
  return terminal;
}

e2e::Rgb Expected(int color) {
  const Rgb rgb = VgaColor(color);
  return {rgb.red, rgb.green, rgb.blue};
}

// True when all three bits are off; one of them left on is enough to make it false.
bool Raw(const termios& modes) { return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0; }

// The modes as they were, and the last screen stays with the mouse pointer's cell as the cell
// under it.
void ExpectModesBack(const PtyTerminal& terminal, int pointerRow) {
  const EmulatedTerminal& screen = terminal.screen();
  // 1002 reports mouse presses and drags, 1006 selects the SGR form of those reports. Left on, the
  // shell would receive mouse reports as typed text.
  EXPECT_FALSE(screen.PrivateModeSet(1002));
  EXPECT_FALSE(screen.PrivateModeSet(1006));
  EXPECT_EQ(screen.mouseMode(), VTERM_PROP_MOUSE_NONE);
  EXPECT_TRUE(screen.cursorVisible());
  // The sequence that gives the cursor its default shape; it is enough that it went out at some
  // point.
  EXPECT_NE(screen.bytes().rfind("\x1b[0 q"), std::string::npos);
  const termios modes = terminal.Modes();
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_TRUE(modes.c_lflag & ISIG);
  // The pointer shows its cell inverted, black on grey. Grey on black here means that the cell was
  // drawn without the pointer before the terminal was left.
  EXPECT_EQ(screen.CellAt(pointerRow, 41).background, Expected(0));
  EXPECT_EQ(screen.CellAt(pointerRow, 41).foreground, Expected(7));
}

// At the program's own end the cursor stands where the probe's hardware cursor was.
void ExpectRestored(const PtyTerminal& terminal) {
  ExpectModesBack(terminal, 13);
  EXPECT_EQ(terminal.screen().RowText(1), "terminal probe");
  EXPECT_EQ(terminal.screen().cursorRow(), 24);
  EXPECT_EQ(terminal.screen().cursorColumn(), 10);
}

// Ended or stopped from outside, the cursor goes below the screen: the 25-row terminal scrolls
// by one row and the shell's prompt starts on an empty last row.
void ExpectLeftFromOutside(const PtyTerminal& terminal) {
  // Row 12, not 13: the scroll by one row moved the pointer's cell up with the rest.
  ExpectModesBack(terminal, 12);
  // For the same reason the row of colour blocks, drawn in row 2, is now row 1.
  EXPECT_EQ(terminal.screen().CellAt(1, 1).glyph, U'█');
  EXPECT_EQ(terminal.screen().RowText(25), "");
  EXPECT_EQ(terminal.screen().cursorRow(), 25);
  EXPECT_EQ(terminal.screen().cursorColumn(), 1);
}

TEST(TerminalEndToEnd, CellsColoursBlinkAndAllGlyphsIn24BitColour) {
  auto probe = StartProbe();
  ASSERT_NE(probe, nullptr);
  const EmulatedTerminal& screen = probe->screen();
  for (int color = 0; color < 16; ++color) {
    EXPECT_EQ(screen.CellAt(2, 1 + color).foreground, Expected(color)) << color;
    EXPECT_EQ(screen.CellAt(2, 1 + color).glyph, U'█');
  }
  // Eight colours, as the fourth background bit means blink, which columns 9 and 10 of the same
  // row show off and on.
  for (int color = 0; color < 8; ++color)
    EXPECT_EQ(screen.CellAt(3, 1 + color).background, Expected(color)) << color;
  EXPECT_TRUE(screen.CellAt(3, 10).blink);
  EXPECT_FALSE(screen.CellAt(3, 9).blink);
  for (int code = 0; code < 256; ++code) {
    // The codes stand 64 to a row from row 5 on: code 177 is at row 5 + 2 = 7, column 1 + 49 = 50.
    EXPECT_EQ(screen.CellAt(5 + code / 64, 1 + code % 64).glyph,
              DisplayedGlyphOf(static_cast<std::uint8_t>(code)))
        << code;
  }
  // The pointer, shown at the centre after the driver's reset, inverts its cell.
  EXPECT_EQ(screen.CellAt(13, 41).background, Expected(7));
  // The centre is pixel 320,100; with cells of 8 by 8 that is column 320 / 8 + 1 = 41 and row 100
  // / 8 + 1 = 13.
  EXPECT_EQ(screen.CellAt(13, 41).foreground, Expected(0));
}

TEST(TerminalEndToEnd, TheNearestOf256ColoursWithoutTrueColour) {
  auto probe = StartProbe({{"TERM", "xterm-256color"}});
  ASSERT_NE(probe, nullptr);
  for (int color = 0; color < 16; ++color) {
    // Indexes are compared, not colours, so the test also fails if 24-bit colour is sent.
    EXPECT_EQ(probe->screen().CellAt(2, 1 + color).foregroundIndex, Nearest256(VgaColor(color))) << color;
  }
}

TEST(TerminalEndToEnd, TheLinuxConsoleGetsTheSixteenAnsiColoursAndItsCursorSizes) {
  auto probe = StartProbe({{"TERM", "linux"}});
  ASSERT_NE(probe, nullptr);
  for (int color = 0; color < 16; ++color) {
    // The VGA number is reordered to ANSI's, and 8 is added for the bright half: VGA 1 (blue) is
    // 4, VGA 12 (light red) is 1 + 8 = 9.
    EXPECT_EQ(probe->screen().CellAt(2, 1 + color).foregroundIndex, AnsiColorOf(color) + (color & 8))
        << color;
  }
  EXPECT_NE(probe->screen().bytes().find("\x1b[?2c"), std::string::npos);
  // Every DECSCUSR sequence ends in " q", so one search rules out all of its shapes.
  EXPECT_EQ(probe->screen().bytes().find(" q"), std::string::npos);
}

TEST(TerminalEndToEnd, TheHardwareCursorWithItsShape) {
  auto probe = StartProbe();
  ASSERT_NE(probe, nullptr);
  const EmulatedTerminal& screen = probe->screen();
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 10);
  EXPECT_EQ(screen.cursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
  // The Insert key, on which the probe changes from the thin cursor to the block while the cursor
  // stays where it is.
  probe->Send("\x1b[2~");
  EXPECT_TRUE(probe->WaitFor(
      [](const EmulatedTerminal& s) { return s.cursorShape() == VTERM_PROP_CURSORSHAPE_BLOCK; }));
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 10);
}

TEST(TerminalEndToEnd, KeysRoundTripAsPcKeyCodes) {
  // The code is four hex digits, the scan code and then the character: "a" is scan code 1E with
  // 61. Ctrl+Left (7300) has no character, and é (0082) has no scan code, just its place in code
  // page 437.
  struct Case {
    std::string bytes;
    const char* code;
  };
  auto probe = StartProbe();
  ASSERT_NE(probe, nullptr);
  // One probe takes all the cases and the count must rise by one for each, so input that makes two
  // keys, or none, fails. The last case puts a mouse release before the Up key, and the release
  // must not count.
  int count = 0;
  for (const Case& c : {Case{"a", "1E61"}, Case{"\r", "1C0D"}, Case{"\x03", "2E03"},
                        Case{"\x1b[1;5D", "7300"}, Case{"\x1bOP", "3B00"}, Case{"\x1b[24~", "8600"},
                        Case{"\x1b[1;2P", "5400"}, Case{"\xc3\xa9", "0082"}, Case{"\x1b", "011B"},
                        Case{"\x1bx", "2D00"}, Case{"\x7f", "0E08"}, Case{"\x1b[<0;1;1m\x1b[A", "4800"}}) {
    // The next bytes go out after the answer to these has shown. Without that wait the lone ESC
    // could join the bytes of the case after it and be read as Alt with a key.
    probe->Send(c.bytes);
    const std::string expected = "keys " + std::to_string(++count) + " last " + c.code;
    EXPECT_TRUE(probe->WaitForText(10, expected)) << expected << "\n" << probe->screen().Text();
  }
}

TEST(TerminalEndToEnd, AnEnterTypedBeforeRawModeIsStillAnEnter) {
  // The shell sleeps while the terminal is still in its cooked mode, which turns CR into LF.
  e2e::LaunchOptions options;
  // Launched directly, because StartProbe returns after the probe has started and the key must
  // come before that. With exec the probe takes the place of the shell and its process.
  options.argv = {"/bin/sh", "-c", std::string("sleep 0.5; exec ") + TERMINAL_PROBE};
  options.setEnvironment = kTrueColor;
  std::string error;
  std::unique_ptr<PtyTerminal> probe = PtyTerminal::Launch(options, error);
  ASSERT_NE(probe, nullptr) << error;
  // The key waits in the terminal's queue as LF (0A), and the probe must still report Enter with
  // 0D.
  probe->Send("\r");
  EXPECT_TRUE(probe->WaitForText(10, "keys 1 last 1C0D")) << probe->screen().Text();
}

TEST(TerminalEndToEnd, MousePressDragRelease) {
  auto probe = StartProbe();
  ASSERT_NE(probe, nullptr);
  EXPECT_TRUE(probe->screen().PrivateModeSet(1002));
  EXPECT_TRUE(probe->screen().PrivateModeSet(1006));
  probe->SendMouse(MouseAction::Press, MouseButton::Left, 18, 31);
  probe->SendMouse(MouseAction::Drag, MouseButton::Left, 20, 40);
  probe->SendMouse(MouseAction::Release, MouseButton::Left, 20, 40);
  // Each entry is the buttons held and the pixel position. Row 18, column 31 gives x = 30 * 8 =
  // 240 and y = 17 * 8 = 136; row 20, column 40 gives 312,152. Button 1 stays held through the
  // drag and is 0 after the release.
  EXPECT_TRUE(probe->WaitForText(21, "1:240,136 1:312,152 0:312,152")) << probe->screen().Text();
  // The pointer follows: its cell at row 20, column 40 is inverted.
  EXPECT_TRUE(
      probe->WaitFor([](const EmulatedTerminal& s) { return s.CellAt(20, 40).background == Expected(7); }));
  probe->SendMouse(MouseAction::Press, MouseButton::WheelUp, 5, 5);
  probe->SendMouse(MouseAction::Press, MouseButton::Right, 5, 6);
  // The right button is 2 and stands alone: the wheel step sent before it leaves no button held.
  // Row 5, column 6 gives 40,32.
  EXPECT_TRUE(probe->WaitForText(20, "mouse 2:40,32")) << probe->screen().Text();
}

TEST(TerminalEndToEnd, ResizeRedrawsAndKeysOnASmallTerminalsNoticeAreDropped) {
  auto probe = StartProbe();
  ASSERT_NE(probe, nullptr);
  // Resize takes rows before columns, while the notice names columns first.
  probe->Resize(20, 70);
  EXPECT_TRUE(probe->WaitForText(1, "The terminal is 70x20; make it at least 80x25"))
      << probe->screen().Text();
  probe->SendMouse(MouseAction::Press, MouseButton::Left, 5, 5);
  probe->Send("z");
  // The bell shows that input was taken while the notice stood. Without this wait the terminal
  // could grow first, and "z" would count as a key.
  ASSERT_TRUE(probe->WaitFor([](const EmulatedTerminal& s) { return s.bells() == 1; }));
  probe->Resize(30, 100);
  EXPECT_TRUE(probe->WaitForText(1, "terminal probe")) << probe->screen().Text();
  // Colour 4 in its old place shows that the screen itself came back, not just its title.
  EXPECT_EQ(probe->screen().CellAt(2, 5).foreground, Expected(4));
  probe->Send("a");
  // Key 1 is the "a", so the "z" was dropped and not kept for later.
  EXPECT_TRUE(probe->WaitForText(10, "keys 1 last 1E61")) << probe->screen().Text();
  EXPECT_EQ(probe->screen().RowText(20), "mouse 0:320,100") << "the mouse press was dropped";
  EXPECT_EQ(probe->screen().bytes().find("\x1b[8;"), std::string::npos) << "only asked at the start";
}

// Started in 80x24, the default of most emulators: an xterm is asked once to grow, and the
// probe takes no key until its screen can be seen; Ctrl+C leaves as SIGINT does.
TEST(TerminalEndToEnd, ASmallTerminalAtTheStartIsAskedToGrowAndHoldsTheProgram) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> environment;
    bool asked;
  };
  // Of the four, the plain xterm alone is asked to grow. An xterm name inside tmux, told by TMUX,
  // is not, nor are screen and the Linux console.
  for (const Case& c :
       {Case{{{"TERM", "xterm-256color"}}, true}, Case{{{"TERM", "xterm"}, {"TMUX", "/tmp/t,1,0"}}, false},
        Case{{{"TERM", "screen"}}, false}, Case{{{"TERM", "linux"}}, false}}) {
    // Launched directly, as StartProbe waits for "keys 0", which cannot show while the terminal is
    // too small.
    e2e::LaunchOptions options;
    options.argv = {TERMINAL_PROBE};
    options.setEnvironment = c.environment;
    options.unsetEnvironment = {"COLORTERM", "TMUX", "STY"};
    // The second case sets TMUX itself, so TMUX must not be on the list of variables to remove. In
    // the others it is removed, lest a test run inside tmux change the result.
    if (c.environment.size() > 1) options.unsetEnvironment = {"COLORTERM", "STY"};
    options.rows = 24;
    std::string error;
    std::unique_ptr<PtyTerminal> probe = PtyTerminal::Launch(options, error);
    ASSERT_NE(probe, nullptr) << error;
    const std::string& term = c.environment.front().second;
    EXPECT_TRUE(probe->WaitForText(1, "The terminal is 80x24; make it at least 80x25")) << term;
    // The request is CSI 8 ; rows ; columns t. The emulated terminal keeps its size until the test
    // calls Resize, so the notice stays up either way.
    EXPECT_EQ(probe->screen().bytes().find("\x1b[8;25;80t") != std::string::npos, c.asked) << term;
    probe->Send("z");
    ASSERT_TRUE(probe->WaitFor([](const EmulatedTerminal& s) { return s.bells() == 1; })) << term;
    probe->Resize(25, 80);
    EXPECT_TRUE(probe->WaitForText(10, "keys 0")) << term << "\n" << probe->screen().Text();
    probe->Send("a");
    EXPECT_TRUE(probe->WaitForText(10, "keys 1 last 1E61")) << term << "\n" << probe->screen().Text();
    probe->Resize(24, 80);
    EXPECT_TRUE(probe->WaitForText(1, "The terminal is 80x24")) << term;
    // Raw mode has ISIG off, so this byte reaches the probe as input and raises no signal in the
    // kernel. With the full screen showing it is the key 2E03; on the notice it ends the run, and
    // the exit status must look like that of a real SIGINT.
    probe->Send("\x03");
    const std::optional<e2e::ExitStatus> status = probe->WaitExit();
    ASSERT_TRUE(status.has_value()) << term;
    EXPECT_TRUE(status->signaled) << term;
    EXPECT_EQ(status->signal, SIGINT) << term;
  }
}

TEST(TerminalEndToEnd, BeepsAsBel) {
  auto probe = StartProbe();
  ASSERT_NE(probe, nullptr);
  probe->Send("B");
  EXPECT_TRUE(probe->WaitFor([](const EmulatedTerminal& s) { return s.bells() == 1; }));
}

TEST(TerminalEndToEnd, RawModeWhileRunningAndEverythingRestoredAfterANormalExit) {
  auto probe = StartProbe();
  ASSERT_NE(probe, nullptr);
  const termios running = probe->Modes();
  EXPECT_FALSE(running.c_lflag & (ICANON | ECHO | ISIG));
  // "Q" asks the probe to end by itself, with exit code 0.
  probe->Send("Q");
  const std::optional<e2e::ExitStatus> status = probe->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  ExpectRestored(*probe);
}

TEST(TerminalEndToEnd, EverySignalThatWouldEndTheProcessRestoresTheTerminalThenEndsItWithThatSignal) {
  // The same fifteen signals as in the route's kEndSignals, with the first and the last real-time
  // signal for the range between. Each needs a new probe, as it ends the one it is sent to.
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF,
                     SIGPOLL, SIGPWR, SIGSTKFLT, SIGTRAP, SIGSYS, SIGRTMIN, SIGRTMAX}) {
    auto probe = StartProbe();
    ASSERT_NE(probe, nullptr);
    probe->Signal(signal);
    const std::optional<e2e::ExitStatus> status = probe->WaitExit();
    ASSERT_TRUE(status.has_value()) << signal;
    EXPECT_TRUE(status->signaled) << signal;
    // The parent must see death by this very signal, not an exit code: EndWith sets the default
    // action and raises the signal again. SIGTRAP and SIGSYS come from another process here, so
    // they ask for an end and do not count as crashes.
    EXPECT_EQ(status->signal, signal);
    ExpectLeftFromOutside(*probe);
  }
}

TEST(TerminalEndToEnd, AHangupEndsTheRunWithSigHup) {
  auto probe = StartProbe();
  ASSERT_NE(probe, nullptr);
  probe->HangUp();
  const std::optional<e2e::ExitStatus> status = probe->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->signaled);
  // The screen is not looked at, since the terminal that would show it is gone.
  EXPECT_EQ(status->signal, SIGHUP);
}

TEST(TerminalEndToEnd, ACrashRestoresTheTerminalAndStillDiesOfItsSignal) {
  auto probe = StartProbe();
  ASSERT_NE(probe, nullptr);
  // "!" makes the probe die of SIGABRT. The terminal is then put back by the crash handler, from
  // the bytes and termios stored beforehand, and not by the probe's own end.
  probe->Send("!");
  const std::optional<e2e::ExitStatus> status = probe->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->signaled);
  EXPECT_EQ(status->signal, SIGABRT);
  ExpectLeftFromOutside(*probe);
}

// A library's lines on standard error (the terminal) while it is raw wait until the terminal is
// given back, then show below the screen with the terminal's own line ends: at the program's
// end, a termination signal, a crash, an exit from inside the library, and a stop. Given back
// by the program itself (its end, a signal it handles, a stop), a line wider than the screen is
// broken between words; a crash or an exit from inside writes what was held as it stands.
TEST(TerminalEndToEnd, StandardErrorWrittenWhileRawShowsOnceTheTerminalIsBack) {
  struct Case {
    const char* name;
    std::function<void(PtyTerminal&)> end;
    // The run is stopped and not ended, so the test waits for a stop and reads no exit status.
    bool stops = false;
    // Whether the program itself gives the text back and so breaks its wide line. The signal
    // handler's path copies the held bytes unchanged.
    bool broken = true;
  };
  const Case cases[] = {
      {"own end", [](PtyTerminal& probe) { probe.Send("Q"); }},
      {"SIGTERM", [](PtyTerminal& probe) { probe.Signal(SIGTERM); }},
      {"crash", [](PtyTerminal& probe) { probe.Send("!"); }, false, false},
      {"exit(3)", [](PtyTerminal& probe) { probe.Send("X"); }, false, false},
      {"SIGTSTP", [](PtyTerminal& probe) { probe.Signal(SIGTSTP); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stopping case asks for a job of its own: the kernel does not stop a process on SIGTSTP
    // when its process group is orphaned.
    auto probe = StartProbe(kTrueColor, {TERMINAL_PROBE}, c.stops);
    ASSERT_NE(probe, nullptr);
    probe->Send("E");
    // Waits for the screen's answer to "E" (scan code 12, character 45) before the run is ended.
    // The search leaves out "keys ", as unchanged cells need not be sent again.
    ASSERT_TRUE(probe->WaitFor([](const EmulatedTerminal& screen) {
      return screen.bytes().find("1 last 1245") != std::string::npos;
    }));
    EXPECT_EQ(probe->screen().bytes().find("library:"), std::string::npos) << "not on the raw terminal";
    c.end(*probe);
    ASSERT_TRUE(c.stops ? probe->WaitStopped() : probe->WaitExit().has_value());
    const std::string text = probe->screen().Text();
    // Both lines start at the left edge, which needs the terminal's own output modes back; on the
    // raw terminal the second would start below the end of the first.
    EXPECT_NE(text.find("library: first line\nlibrary: second line\n"), std::string::npos) << text;
    if (c.broken) {
      EXPECT_NE(text.find("wide, is broken between its\nwords and not within one\n"), std::string::npos)
          << text;
    }
    EXPECT_TRUE(probe->Modes().c_lflag & ICANON);
  }
}

// SIGSTOP cannot be caught: the terminal stays raw while the process is stopped, and the shell
// sets its own modes; SIGCONT takes it back all the same.
TEST(TerminalEndToEnd, AStopGivesTheTerminalBackAndAContinueTakesItAgainWithAFullRedraw) {
  for (int signal : {SIGTSTP, SIGTTIN, SIGTTOU, SIGSTOP}) {
    auto probe = StartProbe(kTrueColor, {TERMINAL_PROBE}, true);
    ASSERT_NE(probe, nullptr);
    // Kept so that the test can play the shell after SIGSTOP, when the probe has had no chance to
    // reset anything.
    const termios raw = probe->Modes();
    probe->Signal(signal);
    ASSERT_TRUE(probe->WaitStopped()) << signal;
    if (signal == SIGSTOP) {
      termios cooked = raw;
      cooked.c_lflag |= ICANON | ECHO | ISIG;
      probe->SetModes(cooked);
    } else {
      // The three signals that can be caught leave the terminal just as an end from outside does.
      ExpectLeftFromOutside(*probe);
    }
    // Clears the screen as a shell in the foreground might. The probe's frame has not changed, so
    // sending differences alone would leave the screen empty; row 1 comes back just by a full
    // redraw.
    probe->ShowShellOutput("\x1b[H\x1b[2J$ fg\r\n");
    probe->Signal(SIGCONT);
    EXPECT_TRUE(probe->WaitForText(1, "terminal probe")) << signal << "\n" << probe->screen().Text();
    EXPECT_TRUE(probe->WaitFor([](const EmulatedTerminal& s) {
      return s.CellAt(13, 41).background == Expected(7);
    })) << signal;
    EXPECT_TRUE(Raw(probe->Modes())) << signal;
    // Mouse reports were switched off for the stop and must be asked for again.
    EXPECT_TRUE(probe->screen().PrivateModeSet(1002)) << signal;
    probe->Send("a");
    EXPECT_TRUE(probe->WaitForText(10, "keys 1 last 1E61")) << signal;
  }
}

// The terminal has stopped reading: the probe's writes wait for room. SIGTERM still ends it,
// the last bytes given up after a bounded wait and the termios put back.
TEST(TerminalEndToEnd, AStalledTerminalStillLetsASignalEndTheRun) {
  auto probe = StartProbe();
  ASSERT_NE(probe, nullptr);
  probe->Send("F");
  ASSERT_TRUE(probe->WaitStalled(1024));
  probe->Signal(SIGTERM);
  // The wait must not read from the terminal: reading would make room, the probe's writes would go
  // through and the stalled case would not be tested.
  const std::optional<e2e::ExitStatus> status = probe->WaitExit(e2e::kPatience, PtyTerminal::Reading::No);
  ASSERT_TRUE(status.has_value()) << "still running with its terminal stalled";
  EXPECT_TRUE(status->signaled);
  EXPECT_EQ(status->signal, SIGTERM);
  // Just the termios are checked, since the bytes that restore the screen may have been given up.
  EXPECT_TRUE(probe->Modes().c_lflag & ICANON);
}

TEST(TerminalEndToEnd, RedirectedStandardStreamsLeaveTheTerminalInUse) {
  // Standard input and output lead to /dev/null, so keys and screen can work only if the probe
  // opens the terminal by itself.
  auto probe = StartProbe(
      kTrueColor, {"/bin/sh", "-c", std::string("exec ") + TERMINAL_PROBE + " </dev/null >/dev/null"});
  ASSERT_NE(probe, nullptr);
  probe->Send("k");
  EXPECT_TRUE(probe->WaitForText(10, "keys 1 last 256B"));
}

TEST(TerminalEndToEnd, WithoutATerminalItSaysSoAndExitsWithOne) {
  int errors[2];
  ASSERT_EQ(pipe(errors), 0);
  // Forked by hand, because PtyTerminal would give the probe the very terminal that it must lack
  // here.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setsid();  // a new session has no controlling terminal
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    // Standard error goes to the pipe, where the parent reads the message.
    dup2(errors[1], 2);
    execl(TERMINAL_PROBE, TERMINAL_PROBE, static_cast<char*>(nullptr));
    // Reached if execl fails; 127 keeps that apart from the 1 expected of the probe.
    _exit(127);
  }
  // The parent's copy of the write end must go, or the read below would never see the end of the
  // pipe and the test would hang.
  close(errors[1]);
  std::string message;
  char buffer[256];
  for (ssize_t got; (got = read(errors[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<std::size_t>(got));
  close(errors[0]);
  int status = 0;
  // After the reading, so that a child with much to say cannot block on a full pipe while the
  // parent waits for its end.
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // rfind from position 0 matches at the start alone, so the message must begin with these words
  // and may go on with the reason.
  EXPECT_EQ(message.rfind("terminal_probe: no terminal (/dev/tty)", 0), 0u) << message;
}

}  // namespace
}  // namespace platform::terminal
