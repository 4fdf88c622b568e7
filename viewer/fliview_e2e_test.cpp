// fliview end to end: the real binary in a pseudo-terminal read by libvterm, with its window on
// a virtual X server of the test's own, worked by keys sent to the window and typed in the
// terminal, in a fresh copy of the kit.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "platform/dos/dir_listing.h"
#include "platform/host/window/window_picture.h"
#include "tests/support/viewer/fli_bytes.h"
#include "tests/support/viewer/fliview_rig.h"
#include "tests/support/window/virtual_display.h"

namespace viewer {
namespace {

using namespace std::chrono_literals;
using platform::window::FindWindow;
using platform::window::VirtualDisplay;
using platform::window::WindowGeometry;
using testing::VgaPicture;

constexpr const char* kTitle = "fliview";
constexpr auto kPatience = 30s;
constexpr int kAlternateScreen = 1049;
constexpr char32_t kUpperHalfBlock = U'\u2580';

// The picture of mode 13h on the alternate screen of an 80x24 terminal: its middle cell is a
// half block.
bool ShowsThePicture(const e2e::EmulatedTerminal& screen) {
  return screen.PrivateModeSet(kAlternateScreen) && screen.CellAt(12, 40).glyph == kUpperHalfBlock;
}

// Source pixels whose window pixel at the centre of their scaled block has another colour.
int Mismatches(const platform::window::Screenshot& shot, const VgaPicture& picture) {
  const platform::window::ArgbPalette palette = platform::window::WidenDac(picture.dac);
  int wrong = 0;
  for (int y = 0; y < platform::kPictureHeight; y += 2) {
    for (int x = 0; x < platform::kPictureWidth; x += 2) {
      const int wx = (2 * x + 1) * shot.width / (2 * platform::kPictureWidth);
      const int wy = (2 * y + 1) * shot.height / (2 * platform::kPictureHeight);
      const std::uint32_t expected = palette[picture.pixels[y * platform::kPictureWidth + x]] & 0xFFFFFF;
      wrong += shot.At(wx, wy) != expected;
    }
  }
  return wrong;
}

class FliviewEndToEnd : public testing::FliviewRun {
 protected:
  FliviewEndToEnd() : FliviewRun({"play.dat", "bars.fli", "plasma.fli"}) {}

  // A terminal of 256 colours shows mode 13h itself when there is no window; one of 8 cannot.
  void Launch(std::optional<std::string> display, const std::string& term = "xterm-256color") {
    FliviewRun::Launch(ViewerOptions(std::move(display), term));
  }
  e2e::LaunchOptions ViewerOptions(std::optional<std::string> display, const std::string& term) const {
    e2e::LaunchOptions options = Options(term);
    // Mesa's software renderer under the virtual X server starts a thread per core and one
    // for its disk cache; at exit the leak checker of instrumented builds must stop them all
    // and now and then crashes doing so, failing the run with status 1. One thread draws here.
    options.setEnvironment.insert(options.setEnvironment.end(),
                                  {{"LP_NUM_THREADS", "0"}, {"MESA_SHADER_CACHE_DISABLE", "true"}});
    options.unsetEnvironment.emplace_back("COLORTERM");
    if (display) {
      options.setEnvironment.emplace_back("DISPLAY", *display);
    } else {
      options.unsetEnvironment.emplace_back("DISPLAY");
    }
    return options;
  }

  // Waits until the window is mapped (or unmapped); reads the terminal meanwhile.
  std::optional<WindowGeometry> WaitForWindow(bool shown) {
    for (auto waited = 0ms; waited < kPatience; waited += 50ms) {
      std::optional<WindowGeometry> window = FindWindow(display_->name(), kTitle);
      if (window.has_value() == shown) return window;
      terminal_->Drain(50ms);
    }
    return FindWindow(display_->name(), kTitle);
  }

  // True once fliview has made the terminal raw, which it does before it opens its window.
  bool WaitForRawMode() {
    for (auto waited = 0ms; waited < kPatience && (terminal_->Modes().c_lflag & ICANON); waited += 20ms) {
      terminal_->Drain(20ms);
    }
    return !(terminal_->Modes().c_lflag & ICANON);
  }

  // Focuses the window, then types as a keyboard does (XTEST): a key whose press closes the
  // window leaves its release to whatever has the focus next. Sent to the window itself, the
  // release would find the window gone and xdotool would fail with BadWindow.
  void SendToWindow(const std::string& keys) {
    const std::string display = "DISPLAY='" + display_->name() + "' ";
    const std::string focus =
        display + "xdotool search --onlyvisible --name '^" + kTitle + "$' windowfocus --sync";
    ASSERT_EQ(std::system(focus.c_str()), 0);
    ASSERT_EQ(std::system((display + "xdotool key " + keys).c_str()), 0);
  }

  std::optional<VirtualDisplay> display_ = VirtualDisplay::Start();
};

TEST_F(FliviewEndToEnd, IntroInTheWindowThenTheChosenFileUntilAKeyInTheWindow) {
  if (!display_) GTEST_SKIP() << "Xvfb is not installed";
  Launch(display_->name());
  const std::optional<WindowGeometry> window = WaitForWindow(true);
  ASSERT_TRUE(window.has_value()) << "no window for the intro; the terminal:\n" << terminal_->screen().Text();

  // The pause: the window keeps the intro's last frame, the terminal shows nothing yet.
  const VgaPicture last = testing::IntroLastFrame(folder_.PathOf("play.dat"));
  int wrong = -1;
  for (auto waited = 0ms; waited < kPatience && wrong != 0; waited += 200ms) {
    terminal_->Drain(200ms);
    const auto shot =
        platform::window::Grab(display_->name(), window->x, window->y, window->width, window->height);
    if (shot) wrong = Mismatches(*shot, last);
  }
  EXPECT_EQ(wrong, 0) << "of 16,000 sampled pixels differ from the intro's last frame";
  EXPECT_FALSE(Shows("Dravok")) << terminal_->screen().Text();

  SendToWindow("Return");
  ASSERT_TRUE(terminal_->WaitForText(1, "Dravok ZuN '95")) << terminal_->screen().Text();
  ASSERT_TRUE(terminal_->WaitFor([](const e2e::EmulatedTerminal& screen) {
    return screen.Text().find("Enter a filename to view:") != std::string::npos;
  })) << terminal_->screen().Text();
  EXPECT_TRUE(Shows("bars     fli")) << terminal_->screen().Text();
  EXPECT_FALSE(WaitForWindow(false).has_value()) << "the text mode hides the window";

  terminal_->Send("bars.fli\r");
  ASSERT_TRUE(WaitForWindow(true).has_value()) << "no window for the chosen file; the terminal:\n"
                                               << terminal_->screen().Text();
  SendToWindow("q");
  const std::optional<e2e::ExitStatus> status = terminal_->WaitExit(kPatience);
  ASSERT_TRUE(status.has_value()) << "still running after the key; the terminal:\n"
                                  << terminal_->screen().Text();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
}

TEST_F(FliviewEndToEnd, LinesTypedInTheTerminalDuringTheIntroAndAMissingFile) {
  if (!display_) GTEST_SKIP() << "Xvfb is not installed";
  Launch(display_->name());
  ASSERT_TRUE(WaitForWindow(true).has_value());
  terminal_->Send("\r");  // typed while the intro plays: it ends the pause once the intro is over
  ASSERT_TRUE(terminal_->WaitFor(
      [](const e2e::EmulatedTerminal& screen) {
        return screen.Text().find("Enter a filename to view:") != std::string::npos;
      },
      kPatience))
      << terminal_->screen().Text();
  terminal_->Send("nothere.fli\r");
  const std::optional<e2e::ExitStatus> status = terminal_->WaitExit(kPatience);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(Shows(" ---=:ERROR:=---")) << terminal_->screen().Text();
  EXPECT_TRUE(Shows("File specified dosen't exist")) << terminal_->screen().Text();
}

TEST_F(FliviewEndToEnd, WithoutADisplayServerThereIsNoVga) {
  Launch(std::nullopt, "xterm");
  // Typed before raw mode, Enter would reach the program as the line feed of a cooked terminal.
  WaitForRawMode();
  terminal_->Send("\r");
  ASSERT_TRUE(terminal_->WaitFor([](const e2e::EmulatedTerminal& screen) {
    return screen.Text().find("Enter a filename to view:") != std::string::npos;
  })) << terminal_->screen().Text();
  // The pause's Enter moved the cursor down; the set of the text mode cleared the terminal.
  EXPECT_EQ(terminal_->screen().RowText(1), "Dravok ZuN '95") << terminal_->screen().Text();
  terminal_->Send("bars.fli\r");
  const std::optional<e2e::ExitStatus> status = terminal_->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(Shows("You don't have a vga/mcga display")) << terminal_->screen().Text();
  // Written at the start, the reason would be under the first clear: it comes once the terminal
  // is the user's again, on a line of its own.
  EXPECT_TRUE(
      Shows("Enter a filename to view:bars.fli\nYou don't have a vga/mcga display\nfliview: no display "
            "for mode 13h: neither DISPLAY nor WAYLAND_DISPLAY is set"))
      << terminal_->screen().Text();
}

TEST_F(FliviewEndToEnd, ClosingTheWindowEndsTheRunLikeCtrlC) {
  if (!display_) GTEST_SKIP() << "Xvfb is not installed";
  Launch(display_->name());
  ASSERT_TRUE(WaitForWindow(true).has_value());
  ASSERT_TRUE(WaitForRawMode()) << "raw mode while it runs";
  ASSERT_TRUE(platform::window::CloseWindow(display_->name(), kTitle));
  const std::optional<e2e::ExitStatus> status = terminal_->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0) << terminal_->screen().Text();
  EXPECT_TRUE(terminal_->Modes().c_lflag & ICANON) << "the terminal's modes are back";
}

TEST_F(FliviewEndToEnd, TerminationDuringTheIntroPutsTheTerminalBack) {
  if (!display_) GTEST_SKIP() << "Xvfb is not installed";
  Launch(display_->name());
  ASSERT_TRUE(WaitForWindow(true).has_value());
  ASSERT_TRUE(WaitForRawMode()) << "raw mode while it runs";
  terminal_->Signal(SIGTERM);
  const std::optional<e2e::ExitStatus> status = terminal_->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->signaled);
  EXPECT_EQ(status->signal, SIGTERM) << terminal_->screen().Text();
  EXPECT_TRUE(terminal_->Modes().c_lflag & ICANON) << "the terminal's modes are back";
}

// A display number that no X server has taken: neither its socket nor its lock file is there.
std::string StaleDisplay() {
  for (int number = 599; number < 699; ++number) {
    const std::string n = std::to_string(number);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) && !std::filesystem::exists("/tmp/.X" + n + "-lock"))
      return ":" + n;
  }
  return "";
}

// A display variable that no server answers counts for nothing: the terminal shows the picture
// if it can (80x24 with 256 colours can), else there is no mode 13h and standard error says why
// once the terminal is given back. The test's own server runs meanwhile, so a fallback of SDL's would be
// seen.
TEST_F(FliviewEndToEnd, AStaleDisplayFallsBackToTheTerminalPictureThenToNone) {
  if (!display_) GTEST_SKIP() << "Xvfb is not installed";
  const std::string stale = StaleDisplay();
  ASSERT_FALSE(stale.empty()) << "every display number has a server";
  struct Case {
    std::vector<std::pair<std::string, std::string>> environment;
    std::string term;
    std::string why;  // what standard error says; empty when the picture shows
  };
  const Case cases[] = {
      {{{"DISPLAY", stale}}, "xterm-256color", ""},
      {{{"WAYLAND_DISPLAY", "wayland-9"}, {"XDG_RUNTIME_DIR", folder_.path().string()}},
       "xterm-256color",
       ""},
      {{{"DISPLAY", stale}, {"WAYLAND_DISPLAY", "wayland-9"}},
       "xterm",
       "fliview: no display for mode 13h: no window system answers at DISPLAY=" + stale +
           " or WAYLAND_DISPLAY=wayland-9 (XDG_RUNTIME_DIR unset), and the terminal has 8 colours, fewer "
           "than 256"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment.front().first + "=" + c.environment.front().second + " on " + c.term);
    e2e::LaunchOptions options = ViewerOptions(std::nullopt, c.term);
    options.argv.push_back("bars.fli");
    options.rows = 24;
    options.unsetEnvironment.emplace_back("XDG_RUNTIME_DIR");
    for (const auto& [name, value] : c.environment) {
      options.setEnvironment.emplace_back(name, value);
      std::erase(options.unsetEnvironment, name);
    }
    FliviewRun::Launch(options);
    if (c.why.empty()) {
      ASSERT_TRUE(terminal_->WaitFor(ShowsThePicture, kPatience)) << Text();
      terminal_->Send("q");
    }
    const std::optional<e2e::ExitStatus> status = terminal_->WaitExit(kPatience);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->code, c.why.empty() ? 0 : 1) << Text();
    if (!c.why.empty()) {
      // The why in rows broken between words: rows joined again by blanks give it back whole.
      const std::string vga = "You don't have a vga/mcga display\n";
      const std::string text = Text();
      const std::size_t at = text.find(vga);
      ASSERT_NE(at, std::string::npos) << text;
      std::string rows = text.substr(at + vga.size(), c.why.size());
      std::replace(rows.begin(), rows.end(), '\n', ' ');
      EXPECT_EQ(rows, c.why) << text;
    }
    EXPECT_FALSE(FindWindow(display_->name(), kTitle).has_value()) << "a window on another server";
  }
}

// SDL_VIDEODRIVER naming a driver that shows nothing is not followed: the window comes on the
// server DISPLAY names.
TEST_F(FliviewEndToEnd, OnlyARealVideoDriverGivesTheWindow) {
  if (!display_) GTEST_SKIP() << "Xvfb is not installed";
  e2e::LaunchOptions options = ViewerOptions(display_->name(), "xterm-256color");
  options.argv.push_back("bars.fli");
  options.setEnvironment.emplace_back("SDL_VIDEODRIVER", "offscreen");
  FliviewRun::Launch(options);
  ASSERT_TRUE(WaitForWindow(true).has_value()) << Text();
  SendToWindow("q");
  const std::optional<e2e::ExitStatus> status = terminal_->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
}

// An intro whose frames after the first change only pixels: its last frame is in the window
// during the pause that follows it, though no colour and no later frame comes to show it.
TEST_F(FliviewEndToEnd, TheIntroLastFrameOfPixelsAloneIsInTheWindowDuringThePause) {
  if (!display_) GTEST_SKIP() << "Xvfb is not installed";
  namespace t = testing;
  const t::Bytes colors = t::ColorPayload({{.skip = 1, .count = 2, .rgb = {63, 0, 0, 0, 63, 0}}});
  const t::Bytes first =
      t::FrameBytes({t::ChunkBytes(kFliColor, colors), t::ChunkBytes(kFliCopy, t::Bytes(64'000, 1))});
  const t::Bytes second = t::FrameBytes({t::ChunkBytes(kFliCopy, t::Bytes(64'000, 2))});
  t::WriteFile(folder_.PathOf("play.dat"), t::Concat({t::FliHeaderBytes(2, 1), first, second, first}));
  Launch(display_->name());
  const std::optional<WindowGeometry> window = WaitForWindow(true);
  ASSERT_TRUE(window.has_value()) << "no window for the intro; the terminal:\n" << terminal_->screen().Text();
  std::uint32_t centre = 0;
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < giveUp && centre != 0x00FF00) {
    terminal_->Drain(100ms);
    const auto shot =
        platform::window::Grab(display_->name(), window->x, window->y, window->width, window->height);
    if (shot) centre = shot->At(shot->width / 2, shot->height / 2);
  }
  EXPECT_EQ(centre, 0x00FF00u) << "the second frame (green) is not in the window";
}

// fliview FILE...: the files in turn until a key each, the failure lines between them, no
// intro, no listing, no prompt; status 1 because one failed, which standard error names.
TEST_F(FliviewEndToEnd, FilesGivenPlayInTurnInTheWindowAndAFailureIsToldBetween) {
  if (!display_) GTEST_SKIP() << "Xvfb is not installed";
  std::filesystem::rename(folder_.PathOf("plasma.fli"), folder_.PathOf("café.fli"));
  e2e::LaunchOptions options = ViewerOptions(display_->name(), "xterm-256color");
  options.argv.insert(options.argv.end(), {"bars.fli", "nothere.fli", "café.fli"});
  FliviewRun::Launch(options);
  ASSERT_TRUE(WaitForWindow(true).has_value()) << "no window for bars.fli: " << Text();
  SendToWindow("q");
  ASSERT_TRUE(terminal_->WaitFor([](const e2e::EmulatedTerminal& screen) {
    return screen.Text().find("File specified dosen't exist") != std::string::npos;
  })) << Text();
  EXPECT_EQ(terminal_->screen().RowText(1), " ---=:ERROR:=---") << Text();
  ASSERT_TRUE(WaitForWindow(true).has_value()) << "no window for café.fli";
  SendToWindow("q");
  const std::optional<e2e::ExitStatus> status = terminal_->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 1);
  EXPECT_FALSE(Shows("Dravok") || Shows("Enter a filename")) << Text();
  EXPECT_TRUE(Shows("fliview: nothere.fli: File specified dosen't exist")) << Text();
}

// Redirected, the output is plain lines that end in a line feed, the listing's included, and
// the reason for no display is a line of standard error.
// Standard input that never gives a line (a FIFO that nobody writes): the pause's read blocks,
// and a termination signal still ends the run.
TEST_F(FliviewEndToEnd, ATerminationEndsAReadOfStandardInputThatNeverComes) {
  ASSERT_EQ(mkfifo(folder_.PathOf("in").c_str(), 0600), 0);
  e2e::LaunchOptions options = ViewerOptions(std::nullopt, "xterm");
  options.argv = {"/bin/sh", "-c", "exec \"$0\" 0<>in", FLIVIEW_BINARY};
  FliviewRun::Launch(options);
  ASSERT_TRUE(terminal_->WaitSleepingIn("pipe_read")) << terminal_->screen().Text();
  terminal_->Signal(SIGTERM);
  const std::optional<e2e::ExitStatus> status = terminal_->WaitExit();
  ASSERT_TRUE(status.has_value()) << "the read did not end";
  EXPECT_TRUE(status->signaled);
  EXPECT_EQ(status->signal, SIGTERM);
  EXPECT_TRUE(terminal_->Modes().c_lflag & ICANON);
}

TEST_F(FliviewEndToEnd, RedirectedOutputEndsEveryLineInALineFeed) {
  std::tm local{};
  local.tm_year = 95, local.tm_mon = 6, local.tm_mday = 4, local.tm_hour = 14, local.tm_min = 5;
  local.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  for (const char* name : {"bars.fli", "plasma.fli"})
    ASSERT_EQ(utimensat(AT_FDCWD, folder_.PathOf(name).c_str(), times, 0), 0);
  folder_.Write("names.txt", "\nbars.fli\n");
  e2e::LaunchOptions options = ViewerOptions(std::nullopt, "xterm");
  options.argv = {"/bin/sh", "-c", "exec \"$0\" < names.txt > out.txt 2> err.txt", FLIVIEW_BINARY};
  FliviewRun::Launch(options);
  const std::optional<e2e::ExitStatus> status = terminal_->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);

  std::string entries;
  std::uintmax_t bytes = 0;
  for (const char* name : {"bars.fli", "plasma.fli"}) {
    const platform::dos::DirEntry entry{name, false, std::filesystem::file_size(folder_.PathOf(name)), local};
    const platform::dos::EntryLine line = platform::dos::FormatDirEntry(entry);
    entries += line.name + line.details + "\n";
    bytes += entry.size;
  }
  const std::string before =
      "Dravok ZuN '95\n------------------\n Current Directory holds:(*.FLI)\n"
      "\n Volume in drive C has no label\n Directory of " +
      platform::dos::DosPath(folder_.path().string()) + "\n\n" + entries + "        2 file(s)" +
      std::string(15 - platform::dos::GroupThousands(bytes).size(), ' ') +
      platform::dos::GroupThousands(bytes) + " bytes\n";
  const std::string after = "\n\nEnter a filename to view:You don't have a vga/mcga display\n";
  const std::string out = folder_.Read("out.txt");
  ASSERT_TRUE(out.starts_with(before)) << out;
  ASSERT_TRUE(out.ends_with(after)) << out;
  const std::string freeLine = out.substr(before.size(), out.size() - before.size() - after.size());
  const std::size_t number = freeLine.find_first_not_of(' ');
  EXPECT_TRUE(number > 0 &&
              freeLine.find_first_not_of("0123456789,", number) == freeLine.find(" bytes free\n") &&
              freeLine.ends_with(" bytes free\n"))
      << freeLine;
  EXPECT_EQ(folder_.Read("err.txt"),
            "fliview: no display for mode 13h: neither DISPLAY nor WAYLAND_DISPLAY is set, and standard "
            "output is not a terminal\n");
}

}  // namespace
}  // namespace viewer
