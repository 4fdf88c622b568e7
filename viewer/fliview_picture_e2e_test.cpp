// fliview end to end on a terminal without a window system: the real binary in a
// pseudo-terminal read by libvterm, no DISPLAY, in a fresh copy of the kit. Mode 13h shows on
// the terminal's alternate screen; the user's own screen comes back when a text mode is set.
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "platform/host/terminal/picture/picture_layout.h"
#include "platform/host/terminal/picture/picture_renderer.h"
#include "platform/vga/graphics_teletype.h"
#include "tests/support/e2e/picture_cells.h"
#include "tests/support/viewer/fliview_rig.h"

namespace viewer {
namespace {

using namespace std::chrono_literals;
using namespace platform::terminal;
using namespace platform::terminal::picture;
using testing::VgaPicture;

constexpr auto kPatience = 30s;
constexpr auto kLookEvery = 200ms;
constexpr int kAlternateScreen = 1049;
constexpr char32_t kUpperHalfBlock = U'\u2580';

// A fresh mode 13h with `text` written on it by the BIOS teletype.
VgaPicture TextOnGraphicsScreen(std::string_view text) {
  platform::Machine machine;
  machine.vga.SetGraphicsAvailable(true);
  machine.vga.SetMode(platform::kGraphicsMode);
  platform::GraphicsTeletype teletype;
  platform::TeletypeWrite(teletype, machine.vga, machine.speaker, text);
  return {machine.vga.picture(), machine.vga.dac.colors()};
}

// Cells of the terminal that do not show the two pixels they stand for; the first of them is
// described in `first`.
int Mismatches(const e2e::EmulatedTerminal& screen, const VgaPicture& picture, TerminalSize size,
               ColorMode depth, std::string& first) {
  const PictureLayout layout = FitPicture(size);
  TerminalPalette palette;
  const auto& colors = palette.Map(picture.dac, depth);
  int wrong = 0;
  for (int row = 0; row < layout.rows; ++row) {
    for (int c = 0; c < layout.columns; ++c) {
      const e2e::ScreenCell cell = screen.CellAt(layout.top + row + 1, layout.left + c + 1);
      const CellColors expected = e2e::PictureCellColors(layout, colors, picture.pixels, row, c);
      const CellColors shown = e2e::ShownColors(cell, depth);
      if (cell.glyph == kUpperHalfBlock && shown == expected) continue;
      if (wrong++ == 0) {
        first = "row " + std::to_string(row) + " cell " + std::to_string(c) + ": U+" +
                std::to_string(cell.glyph) + " " + std::to_string(shown.upper) + "/" +
                std::to_string(shown.lower) + " for " + std::to_string(expected.upper) + "/" +
                std::to_string(expected.lower);
      }
    }
  }
  return wrong;
}

class PictureEndToEnd : public testing::FliviewRun {
 protected:
  PictureEndToEnd() : FliviewRun({"play.dat", "bars.fli"}) {}

  // fliview started by a shell that first writes a line of its own, so the test can see the
  // user's screen come back.
  void Launch(TerminalSize size, ColorMode depth, bool asJob = false) {
    e2e::LaunchOptions options = Options("xterm-256color");
    options.asJob = asJob;
    options.argv = {"/bin/sh", "-c", "echo 'before fliview'; exec \"$0\"", FLIVIEW_BINARY};
    options.unsetEnvironment.emplace_back("DISPLAY");
    if (depth == ColorMode::TrueColor) {
      options.setEnvironment.emplace_back("COLORTERM", "truecolor");
    } else {
      options.unsetEnvironment.emplace_back("COLORTERM");
    }
    options.rows = size.rows;
    options.columns = size.columns;
    FliviewRun::Launch(options);
  }

  // Reads the program's output until `done` holds, looking between reads of a fifth of a
  // second, so the reading keeps up with an intro that changes every cell in every frame.
  bool Eventually(const std::function<bool(const e2e::EmulatedTerminal&)>& done) {
    for (auto waited = 0ms; waited < kPatience; waited += kLookEvery) {
      if (done(terminal_->screen())) return true;
      terminal_->Drain(kLookEvery);
    }
    return done(terminal_->screen());
  }

  // Waits until the alternate screen shows `picture` everywhere; the cells still wrong if not.
  int WaitForPicture(const VgaPicture& picture, TerminalSize size, ColorMode depth) {
    int wrong = -1;
    std::string first;
    Eventually([&](const e2e::EmulatedTerminal& screen) {
      wrong = screen.PrivateModeSet(kAlternateScreen) ? Mismatches(screen, picture, size, depth, first) : -1;
      return wrong == 0;
    });
    if (wrong != 0) ADD_FAILURE() << wrong << " cells wrong, first " << first;
    return wrong;
  }

  bool WaitForMainScreenText(std::string_view text) {
    return Eventually([&](const e2e::EmulatedTerminal& screen) {
      return !screen.PrivateModeSet(kAlternateScreen) && screen.Text().find(text) != std::string::npos;
    });
  }
};

// A stop gives the user's own screen back with the terminal's modes; SIGCONT takes the
// alternate screen again and draws the whole picture.
TEST_F(PictureEndToEnd, AStopInThePauseGivesTheScreenBackAndAContinueDrawsThePictureAgain) {
  const TerminalSize size{.rows = 25, .columns = 80};
  Launch(size, ColorMode::TrueColor, true);
  const VgaPicture last = testing::IntroLastFrame(folder_.PathOf("play.dat"));
  ASSERT_EQ(WaitForPicture(last, size, ColorMode::TrueColor), 0);
  terminal_->Signal(SIGTSTP);
  ASSERT_TRUE(terminal_->WaitStopped());
  EXPECT_FALSE(terminal_->screen().PrivateModeSet(kAlternateScreen));
  EXPECT_NE(Text().find("before fliview"), std::string::npos) << Text();
  EXPECT_TRUE(terminal_->Modes().c_lflag & ICANON);
  terminal_->Signal(SIGCONT);
  EXPECT_EQ(WaitForPicture(last, size, ColorMode::TrueColor), 0) << "the picture is not drawn again";
  EXPECT_FALSE(terminal_->Modes().c_lflag & ICANON);
}

TEST_F(PictureEndToEnd, IntroOnTheAlternateScreenThenThePromptAndTheChosenFileUntilAKey) {
  const TerminalSize size{.rows = 50, .columns = 160};
  Launch(size, ColorMode::TrueColor);

  // The pause: the intro's last frame stays, scaled to the terminal, the cursor hidden.
  const VgaPicture last = testing::IntroLastFrame(folder_.PathOf("play.dat"));
  EXPECT_EQ(WaitForPicture(last, size, ColorMode::TrueColor), 0)
      << "cells differ from the intro's last frame";
  EXPECT_FALSE(terminal_->screen().cursorVisible());
  EXPECT_EQ(Text().find("before fliview"), std::string::npos);

  // A resize re-scales the picture.
  const TerminalSize smaller{.rows = 25, .columns = 80};
  terminal_->Resize(smaller.rows, smaller.columns);
  EXPECT_EQ(WaitForPicture(last, smaller, ColorMode::TrueColor), 0) << "cells differ after the resize";

  // Enter ends the pause; the text mode gives the user's screen back, and the banner follows.
  terminal_->Send("\r");
  ASSERT_TRUE(WaitForMainScreenText("Enter a filename to view:")) << Text();
  EXPECT_EQ(terminal_->screen().RowText(1), "before fliview");
  EXPECT_NE(Text().find("Dravok ZuN '95"), std::string::npos) << Text();
  EXPECT_TRUE(terminal_->screen().cursorVisible());

  terminal_->Send("bars.fli\r");
  ASSERT_TRUE(Eventually([](const e2e::EmulatedTerminal& screen) {
    return screen.PrivateModeSet(kAlternateScreen) && screen.CellAt(13, 40).glyph == kUpperHalfBlock;
  })) << "no picture for the chosen file";
  terminal_->Send("q");
  const std::optional<e2e::ExitStatus> status = terminal_->WaitExit(kPatience);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  EXPECT_FALSE(terminal_->screen().PrivateModeSet(kAlternateScreen));
  EXPECT_EQ(terminal_->screen().RowText(1), "before fliview");
  EXPECT_NE(Text().find("Enter a filename to view:bars.fli"), std::string::npos) << Text();
}

// The 8x8 text of mode 13h is part of the picture, here in 256 colours.
TEST_F(PictureEndToEnd, TheMissingIntroMessageShowsInThePicture) {
  std::filesystem::remove(folder_.PathOf("play.dat"));
  const TerminalSize size{.rows = 25, .columns = 80};
  Launch(size, ColorMode::Indexed256);
  const VgaPicture message = TextOnGraphicsScreen("Hey!!! You deleted the .DAT file.\r\n");
  EXPECT_EQ(WaitForPicture(message, size, ColorMode::Indexed256), 0) << "cells differ from the message";
  terminal_->Send("\r");
  ASSERT_TRUE(WaitForMainScreenText("Enter a filename to view:")) << Text();
  terminal_->Send("\r");
  ASSERT_TRUE(WaitForMainScreenText("File specified dosen't exist")) << Text();
  const std::optional<e2e::ExitStatus> status = terminal_->WaitExit(kPatience);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
}

// Names as DOS saw them on a UTF-8 system: a name with an accent is listed in code page 437
// and typed in the terminal, a name in capitals finds the file in small letters, a backslash
// stands between folders. A FIFO of an animation's name is refused at once instead of waiting
// for a writer.
TEST_F(PictureEndToEnd, NamesAsDosSawThem) {
  std::filesystem::remove(folder_.PathOf("play.dat"));  // no intro, for a quicker start
  std::filesystem::create_directory(folder_.PathOf("sub"));
  for (const char* name : {"caf\u00e9.fli", "bad.fli", "sub/deep.fli"}) {
    std::filesystem::copy_file(folder_.PathOf("bars.fli"), folder_.PathOf(name));
  }
  ASSERT_EQ(mkfifo(folder_.PathOf("pipe.fli").c_str(), 0666), 0);
  struct Case {
    const char* typed;
    bool plays;
  };
  for (const Case& c : {Case{"caf\u00e9.fli", true}, Case{"BAD.FLI", true}, Case{"sub\\deep.fli", true},
                        Case{"pipe.fli", false}}) {
    Launch({.rows = 25, .columns = 80}, ColorMode::TrueColor);
    ASSERT_TRUE(Eventually([](const e2e::EmulatedTerminal& screen) {
      return screen.PrivateModeSet(kAlternateScreen);
    })) << Text();
    terminal_->Send("\r");
    ASSERT_TRUE(WaitForMainScreenText("Enter a filename to view:")) << Text();
    EXPECT_TRUE(Shows("caf\u00e9     fli")) << Text();
    EXPECT_TRUE(Shows("pipe     fli")) << Text();
    terminal_->Send(std::string(c.typed) + "\r");
    if (c.plays) {
      ASSERT_TRUE(Eventually([](const e2e::EmulatedTerminal& screen) {
        return screen.PrivateModeSet(kAlternateScreen) && screen.CellAt(13, 40).glyph == kUpperHalfBlock;
      })) << c.typed
          << " does not play:\n"
          << Text();
      terminal_->Send("q");
    }
    const std::optional<e2e::ExitStatus> status = terminal_->WaitExit(kPatience);
    ASSERT_TRUE(status.has_value()) << c.typed;
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(Shows("File specified dosen't exist"), !c.plays) << c.typed << ":\n" << Text();
  }
}

// A termination signal while the picture shows puts the terminal back, the main screen too.
TEST_F(PictureEndToEnd, TerminationWhileThePictureShowsGivesTheScreenBack) {
  Launch({.rows = 25, .columns = 80}, ColorMode::TrueColor);
  ASSERT_TRUE(Eventually([](const e2e::EmulatedTerminal& screen) {
    return screen.PrivateModeSet(kAlternateScreen);
  })) << Text();
  terminal_->Signal(SIGTERM);
  const std::optional<e2e::ExitStatus> status = terminal_->WaitExit(kPatience);
  ASSERT_TRUE(status.has_value());
  EXPECT_FALSE(terminal_->screen().PrivateModeSet(kAlternateScreen));
  EXPECT_TRUE(terminal_->screen().cursorVisible());
  EXPECT_EQ(terminal_->screen().RowText(1), "before fliview");
}

}  // namespace
}  // namespace viewer
