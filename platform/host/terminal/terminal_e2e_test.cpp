// The terminal host end to end: the probe program in a pseudo-terminal, read by libvterm.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/host/terminal/colors.h"
#include "platform/host/terminal/text_screen_view.h"
#include "platform/text/cp437.h"
#include "tests/e2e/pty_terminal.h"

namespace platform::terminal {
namespace {

using e2e::EmulatedTerminal;
using e2e::MouseAction;
using e2e::MouseButton;
using e2e::PtyTerminal;

const std::vector<std::pair<std::string, std::string>> kTrueColor = {{"TERM", "xterm-256color"},
                                                                     {"COLORTERM", "truecolor"}};

std::unique_ptr<PtyTerminal> StartProbe(
    const std::vector<std::pair<std::string, std::string>>& environment = kTrueColor,
    std::vector<std::string> argv = {TERMINAL_PROBE}) {
  e2e::LaunchOptions options;
  options.argv = std::move(argv);
  options.setEnvironment = environment;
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

void ExpectRestored(const PtyTerminal& terminal) {
  const EmulatedTerminal& screen = terminal.screen();
  EXPECT_FALSE(screen.PrivateModeSet(1002));
  EXPECT_FALSE(screen.PrivateModeSet(1006));
  EXPECT_EQ(screen.mouseMode(), VTERM_PROP_MOUSE_NONE);
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_NE(screen.bytes().rfind("\x1b[0 q"), std::string::npos);
  const termios modes = terminal.Modes();
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_TRUE(modes.c_lflag & ISIG);
  // The last screen stays, and the cursor stands where the probe's hardware cursor was.
  EXPECT_EQ(screen.RowText(1), "terminal probe");
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 10);
}

TEST(TerminalEndToEnd, CellsColoursBlinkAndAllGlyphsIn24BitColour) {
  auto probe = StartProbe();
  ASSERT_NE(probe, nullptr);
  const EmulatedTerminal& screen = probe->screen();
  for (int color = 0; color < 16; ++color) {
    EXPECT_EQ(screen.CellAt(2, 1 + color).foreground, Expected(color)) << color;
    EXPECT_EQ(screen.CellAt(2, 1 + color).glyph, U'█');
  }
  for (int color = 0; color < 8; ++color)
    EXPECT_EQ(screen.CellAt(3, 1 + color).background, Expected(color)) << color;
  EXPECT_TRUE(screen.CellAt(3, 10).blink);
  EXPECT_FALSE(screen.CellAt(3, 9).blink);
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(screen.CellAt(5 + code / 64, 1 + code % 64).glyph,
              DisplayedGlyphOf(static_cast<std::uint8_t>(code)))
        << code;
  }
  // The pointer, shown at the centre after the driver's reset, inverts its cell.
  EXPECT_EQ(screen.CellAt(13, 41).background, Expected(7));
  EXPECT_EQ(screen.CellAt(13, 41).foreground, Expected(0));
}

TEST(TerminalEndToEnd, TheNearestOf256ColoursWithoutTrueColour) {
  auto probe = StartProbe({{"TERM", "xterm-256color"}});
  ASSERT_NE(probe, nullptr);
  for (int color = 0; color < 16; ++color) {
    EXPECT_EQ(probe->screen().CellAt(2, 1 + color).foregroundIndex, Nearest256(VgaColor(color))) << color;
  }
}

TEST(TerminalEndToEnd, TheLinuxConsoleGetsTheSixteenAnsiColoursAndItsCursorSizes) {
  auto probe = StartProbe({{"TERM", "linux"}});
  ASSERT_NE(probe, nullptr);
  for (int color = 0; color < 16; ++color) {
    EXPECT_EQ(probe->screen().CellAt(2, 1 + color).foregroundIndex, AnsiColorOf(color) + (color & 8))
        << color;
  }
  EXPECT_NE(probe->screen().bytes().find("\x1b[?2c"), std::string::npos);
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
  probe->Send("\x1b[2~");
  EXPECT_TRUE(probe->WaitFor(
      [](const EmulatedTerminal& s) { return s.cursorShape() == VTERM_PROP_CURSORSHAPE_BLOCK; }));
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 10);
}

TEST(TerminalEndToEnd, KeysRoundTripAsPcKeyCodes) {
  struct Case {
    std::string bytes;
    const char* code;
  };
  auto probe = StartProbe();
  ASSERT_NE(probe, nullptr);
  int count = 0;
  for (const Case& c : {Case{"a", "1E61"}, Case{"\r", "1C0D"}, Case{"\x03", "2E03"},
                        Case{"\x1b[1;5D", "7300"}, Case{"\x1bOP", "3B00"}, Case{"\x1b[24~", "8600"},
                        Case{"\x1b[1;2P", "5400"}, Case{"\xc3\xa9", "0082"}, Case{"\x1b", "011B"},
                        Case{"\x1bx", "2D00"}, Case{"\x7f", "0E08"}, Case{"\x1b[<0;1;1m\x1b[A", "4800"}}) {
    probe->Send(c.bytes);
    const std::string expected = "keys " + std::to_string(++count) + " last " + c.code;
    EXPECT_TRUE(probe->WaitForText(10, expected)) << expected << "\n" << probe->screen().Text();
  }
}

TEST(TerminalEndToEnd, AnEnterTypedBeforeRawModeIsStillAnEnter) {
  // The shell sleeps while the terminal is still in its cooked mode, which turns CR into LF.
  e2e::LaunchOptions options;
  options.argv = {"/bin/sh", "-c", std::string("sleep 0.5; exec ") + TERMINAL_PROBE};
  options.setEnvironment = kTrueColor;
  std::string error;
  std::unique_ptr<PtyTerminal> probe = PtyTerminal::Launch(options, error);
  ASSERT_NE(probe, nullptr) << error;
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
  EXPECT_TRUE(probe->WaitForText(21, "1:240,136 1:312,152 0:312,152")) << probe->screen().Text();
  // The pointer follows: its cell at row 20, column 40 is inverted.
  EXPECT_TRUE(
      probe->WaitFor([](const EmulatedTerminal& s) { return s.CellAt(20, 40).background == Expected(7); }));
  probe->SendMouse(MouseAction::Press, MouseButton::WheelUp, 5, 5);
  probe->SendMouse(MouseAction::Press, MouseButton::Right, 5, 6);
  EXPECT_TRUE(probe->WaitForText(20, "mouse 2:40,32")) << probe->screen().Text();
}

TEST(TerminalEndToEnd, ResizeRedrawsAndASmallTerminalGetsTheNotice) {
  auto probe = StartProbe();
  ASSERT_NE(probe, nullptr);
  probe->Resize(20, 70);
  EXPECT_TRUE(probe->WaitForText(1, kTooSmallNotice)) << probe->screen().Text();
  probe->Send("z");
  probe->Resize(30, 100);
  EXPECT_TRUE(probe->WaitForText(1, "terminal probe")) << probe->screen().Text();
  EXPECT_TRUE(probe->WaitForText(10, "keys 1 last 2C7A")) << probe->screen().Text();
  EXPECT_EQ(probe->screen().CellAt(2, 5).foreground, Expected(4));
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
  probe->Send("Q");
  const std::optional<e2e::ExitStatus> status = probe->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  ExpectRestored(*probe);
}

TEST(TerminalEndToEnd, TerminationSignalsEndTheRunWithTheTerminalRestored) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    auto probe = StartProbe();
    ASSERT_NE(probe, nullptr);
    probe->Signal(signal);
    const std::optional<e2e::ExitStatus> status = probe->WaitExit();
    ASSERT_TRUE(status.has_value()) << signal;
    EXPECT_TRUE(status->exited) << signal;
    EXPECT_EQ(status->code, 0) << signal;
    ExpectRestored(*probe);
  }
}

TEST(TerminalEndToEnd, AHangupEndsTheRun) {
  auto probe = StartProbe();
  ASSERT_NE(probe, nullptr);
  probe->HangUp();
  const std::optional<e2e::ExitStatus> status = probe->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
}

TEST(TerminalEndToEnd, ACrashRestoresTheTerminalAndStillDiesOfItsSignal) {
  auto probe = StartProbe();
  ASSERT_NE(probe, nullptr);
  probe->Send("!");
  const std::optional<e2e::ExitStatus> status = probe->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->signaled);
  EXPECT_EQ(status->signal, SIGABRT);
  ExpectRestored(*probe);
}

TEST(TerminalEndToEnd, RedirectedStandardStreamsLeaveTheTerminalInUse) {
  auto probe = StartProbe(
      kTrueColor, {"/bin/sh", "-c", std::string("exec ") + TERMINAL_PROBE + " </dev/null >/dev/null"});
  ASSERT_NE(probe, nullptr);
  probe->Send("k");
  EXPECT_TRUE(probe->WaitForText(10, "keys 1 last 256B"));
}

TEST(TerminalEndToEnd, ADumbTerminalGetsNoMouse) {
  auto probe = StartProbe({{"TERM", "dumb"}});
  ASSERT_NE(probe, nullptr);
  EXPECT_FALSE(probe->screen().PrivateModeSet(1002));
  EXPECT_FALSE(probe->screen().PrivateModeSet(1006));
  EXPECT_EQ(probe->screen().CellAt(13, 41).background, Expected(0));  // no driver, no pointer
}

TEST(TerminalEndToEnd, WithoutATerminalItSaysSoAndExitsWithOne) {
  int errors[2];
  ASSERT_EQ(pipe(errors), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setsid();  // a new session has no controlling terminal
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(errors[1], 2);
    execl(TERMINAL_PROBE, TERMINAL_PROBE, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(errors[1]);
  std::string message;
  char buffer[256];
  for (ssize_t got; (got = read(errors[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<std::size_t>(got));
  close(errors[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(message.rfind("terminal_probe: no terminal (/dev/tty)", 0), 0u) << message;
}

}  // namespace
}  // namespace platform::terminal
