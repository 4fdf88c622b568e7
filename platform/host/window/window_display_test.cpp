/*
 * Drives a real window on a virtual X server and checks it from outside, through the server's
 * window geometry and screenshots, as well as through the display's own draw count. A test changes
 * the VGA, calls Present to show, hide or draw, and calls Pump to carry window events through the
 * input queue to the keyboard and the mouse. Mapping and typing are asynchronous, so the tests
 * poll with a limit before they compare. An exposure taken in by Pump makes the next Present draw
 * again, so draw counts are compared only after such events have been drained.
 */
#include "platform/host/window/window_display.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <thread>

#include "tests/support/window/virtual_display.h"

namespace platform::window {
namespace {

// One virtual X server for the suite; every test opens its own window on it.
class WindowDisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Runs before the first test, since Open finds its server through DISPLAY. The pointer lets
    // TearDownTestSuite end the server at a definite time, after each test's fixture has destroyed
    // its window.
    display_ = new std::optional<VirtualDisplay>(VirtualDisplay::Start());
    if (*display_) setenv("DISPLAY", (*display_)->name().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  void SetUp() override {
    // Skipping returns from SetUp, and the test body then does not run; without this the optional
    // would be dereferenced empty.
    if (!*display_) GTEST_SKIP() << "Xvfb is not installed";
    std::string refusal;
    window_ = WindowDisplay::Open(kTitle, refusal);
    ASSERT_NE(window_, nullptr) << refusal << ": " << SDL_GetError();
    vga_.SetGraphicsAvailable(true);
  }

  // The window as the X server shows it, waiting until it is mapped or unmapped.
  std::optional<WindowGeometry> Mapped(bool expected) {
    // Waits about two seconds at most, 100 tries of 20 ms, and pumps on every try so that the
    // window's events are taken in meanwhile.
    for (int attempt = 0; attempt < 100; ++attempt) {
      Pump();
      std::optional<WindowGeometry> geometry = FindWindow(name(), kTitle);
      if (geometry.has_value() == expected) return geometry;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // On a timeout the result contradicts what was expected, so the caller's check fails: nothing
    // for a window that never appeared, the geometry for one that is still there.
    return expected ? std::nullopt : FindWindow(name(), kTitle);
  }

  // The window's events delivered as the display host delivers them; whether it was closed.
  bool Pump() {
    window_->PumpEvents(input_);
    return input_.Deliver(keyboard_, mouse_).closed;
  }

  static std::string name() { return (*display_)->name(); }

  static constexpr const char* kTitle = "window display test";
  static std::optional<VirtualDisplay>* display_;
  std::unique_ptr<WindowDisplay> window_;
  Vga vga_;
  Keyboard keyboard_;
  MouseDriver mouse_;
  InputQueue input_;
};

std::optional<VirtualDisplay>* WindowDisplayTest::display_ = nullptr;

TEST_F(WindowDisplayTest, ShowsOnlyInModeThirteen) {
  // The display counts its window as shown from the start, so this first Present in a text mode is
  // what hides it.
  window_->Present(vga_);
  EXPECT_FALSE(window_->shown());
  vga_.SetMode(kGraphicsMode);
  window_->Present(vga_);
  EXPECT_TRUE(window_->shown());
  EXPECT_TRUE(Mapped(true).has_value());
  vga_.SetMode(kTextMode);
  window_->Present(vga_);
  EXPECT_FALSE(Mapped(false).has_value());
}

TEST_F(WindowDisplayTest, DrawsThePictureInTheDacColoursScaledToFourByThree) {
  vga_.SetMode(kGraphicsMode);
  // Left half colour 1, right half colour 2; the bottom row colour 3.
  {
    // The block ends the write before Present looks at the picture.
    const PictureWrite write(vga_);
    for (int y = 0; y < kPictureHeight; ++y) {
      for (int x = 0; x < kPictureWidth; ++x) {
        // The row is tested first, so colour 3 fills the whole bottom row across both halves.
        write.pixels()[y * kPictureWidth + x] = static_cast<std::uint8_t>(y == kPictureHeight - 1 ? 3
                                                                          : x < 160               ? 1
                                                                                                  : 2);
      }
    }
  }
  vga_.dac.WriteIndex(1);
  // Nine components fill colours 1 to 3, as the index moves on after every third one. They have 6
  // bits, and the expected bytes agree with v * 4 + v / 16: 63 gives FFh, 32 gives 82h and 21
  // gives 55h.
  for (int v : {63, 0, 0, 0, 32, 63, 21, 21, 21}) vga_.dac.WriteData(static_cast<std::uint8_t>(v));
  window_->Present(vga_);
  const std::optional<WindowGeometry> geometry = Mapped(true);
  ASSERT_TRUE(geometry.has_value());
  window_->Present(vga_);  // the map may have asked for a redraw
  const std::optional<Screenshot> shot =
      Grab(name(), geometry->x, geometry->y, geometry->width, geometry->height);
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(geometry->width * 3, geometry->height * 4) << "the window starts at 4:3";
  EXPECT_EQ(shot->At(geometry->width / 4, geometry->height / 2), 0xFF0000u);
  EXPECT_EQ(shot->At(geometry->width * 3 / 4, geometry->height / 2), 0x0082FFu);
  // 200 rows fill the height, so the last row is 2.4 window pixels high at 480.
  EXPECT_EQ(shot->At(geometry->width / 2, geometry->height - 1), 0x555555u);
  // The last row starts at 199 * 2.4 = 477.6. Pixel 479 lies in it, while pixel 476 lies in row
  // 198 and has the right half's colour.
  EXPECT_EQ(shot->At(geometry->width / 2, geometry->height - 4), 0x0082FFu);
  // A glyph's cell in colour 3, drawn alone: it shows, and the window around it stays.
  for (int y = 8; y < 16; ++y) {
    // Each pixel is a write of its own, yet the single Present below has to draw all 64.
    for (int x = 16; x < 24; ++x) PictureWrite(vga_).pixels()[y * kPictureWidth + x] = 3;
  }
  window_->Present(vga_);
  const std::optional<Screenshot> cell = Grab(name(), geometry->x, geometry->y, 640, 480);
  ASSERT_TRUE(cell.has_value());
  // Columns 16 to 23 cover window pixels 32 to 47, and rows 8 to 15 cover about 19 to 37. The
  // first two samples are opposite corners inside the cell; the other two lie just right of it and
  // just below it.
  EXPECT_EQ(cell->At(16 * 2, 8 * 12 / 5), 0x555555u);
  EXPECT_EQ(cell->At(24 * 2 - 1, 16 * 12 / 5 - 1), 0x555555u);
  EXPECT_EQ(cell->At(24 * 2, 16 * 12 / 5 - 1), 0xFF0000u);
  EXPECT_EQ(cell->At(16 * 2, 16 * 12 / 5 + 1), 0xFF0000u);
}

TEST_F(WindowDisplayTest, AResizedWindowKeepsTheShapeWithBlackBars) {
  vga_.SetMode(kGraphicsMode);
  PictureWrite(vga_).pixels().fill(15);  // white in the default palette
  window_->Present(vga_);
  ASSERT_TRUE(Mapped(true).has_value());
  const std::string command = "DISPLAY='" + name() + "' xdotool search --onlyvisible --name '^" + kTitle +
                              "$' windowsize --sync 800 480";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::optional<WindowGeometry> geometry;
  // The server may report the new width before the resize event has been pumped, so one more Pump
  // and Present follow the loop.
  for (int attempt = 0; attempt < 100 && (!geometry || geometry->width != 800); ++attempt) {
    Pump();
    window_->Present(vga_);
    geometry = FindWindow(name(), kTitle);
  }
  ASSERT_TRUE(geometry.has_value());
  ASSERT_EQ(geometry->width, 800);
  Pump();
  window_->Present(vga_);
  const std::optional<Screenshot> shot = Grab(name(), geometry->x, geometry->y, 800, 480);
  ASSERT_TRUE(shot.has_value());
  // At height 480 the picture is 640 wide, which leaves (800 - 640) / 2 = 80 pixels on each side.
  // The picture spans columns 80 to 719, and the samples at 81 and 718 lie one pixel inside its
  // edges.
  EXPECT_EQ(shot->At(40, 240), 0x000000u);   // bar on the left
  EXPECT_EQ(shot->At(760, 240), 0x000000u);  // and on the right
  EXPECT_EQ(shot->At(81, 240), 0xFFFFFFu);   // 640x480 of picture between them
  EXPECT_EQ(shot->At(718, 0), 0xFFFFFFu);
}

TEST_F(WindowDisplayTest, DrawsAgainOnlyWhenSomethingChanged) {
  vga_.SetMode(kGraphicsMode);
  window_->Present(vga_);
  // Takes in the exposure that mapping brings, so that the next Present draws it before the count
  // is read. Nothing is pumped after that, and only the VGA can cause the later draws.
  Mapped(true);
  window_->Present(vga_);
  const int drawn = window_->drawCount();
  window_->Present(vga_);
  EXPECT_EQ(window_->drawCount(), drawn);
  vga_.dac.WriteIndex(0);
  vga_.dac.WriteData(1);
  window_->Present(vga_);
  EXPECT_EQ(window_->drawCount(), drawn + 1);
  // The braces matter: with parentheses this statement would declare a variable named vga_ instead
  // of making a write on the fixture's VGA.
  PictureWrite{vga_};  // a write that left the picture as it was
  window_->Present(vga_);
  EXPECT_EQ(window_->drawCount(), drawn + 1);
  PictureWrite(vga_).pixels()[100] = 7;
  window_->Present(vga_);
  EXPECT_EQ(window_->drawCount(), drawn + 2);
}

// Only an event after which the window may no longer hold the picture draws it whole again;
// after the others the window still shows it.
TEST_F(WindowDisplayTest, DrawsWholeAgainOnlyWhenTheWindowMayHaveLostThePicture) {
  vga_.SetMode(kGraphicsMode);
  PictureWrite(vga_).pixels().fill(15);  // white in the default palette
  window_->Present(vga_);
  const std::optional<WindowGeometry> geometry = Mapped(true);
  ASSERT_TRUE(geometry.has_value());
  window_->Present(vga_);
  const struct {
    const char* what;
    SDL_WindowEventID event;
    bool drawn;
  } cases[] = {
      {"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED, false},
      {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, false},
      {"pointer in", SDL_WINDOWEVENT_ENTER, false},
      {"pointer out", SDL_WINDOWEVENT_LEAVE, false},
      {"moved", SDL_WINDOWEVENT_MOVED, false},
      {"exposed", SDL_WINDOWEVENT_EXPOSED, true},
      {"resized", SDL_WINDOWEVENT_SIZE_CHANGED, true},
      {"restored", SDL_WINDOWEVENT_RESTORED, true},
  };
  for (const auto& c : cases) {
    // Drains and draws whatever is pending, so that the count can change only through the event
    // pushed below.
    Pump();
    window_->Present(vga_);
    const int drawn = window_->drawCount();
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    // PumpEvents does not compare window ids, so an event with id 0 counts like one of the
    // window's own.
    event.window.windowID = 0;
    event.window.event = c.event;
    SDL_PushEvent(&event);
    Pump();
    window_->Present(vga_);
    EXPECT_EQ(window_->drawCount(), drawn + (c.drawn ? 1 : 0)) << c.what;
  }
  // A real focus change, as a window manager or a click gives it.
  const int drawn = window_->drawCount();
  const std::string focus =
      "DISPLAY='" + name() + "' xdotool search --onlyvisible --name '^" + kTitle + "$' windowfocus --sync";
  ASSERT_EQ(std::system(focus.c_str()), 0);
  Pump();
  window_->Present(vga_);
  EXPECT_EQ(window_->drawCount(), drawn);
  const std::optional<Screenshot> shot =
      Grab(name(), geometry->x, geometry->y, geometry->width, geometry->height);
  ASSERT_TRUE(shot.has_value());
  // No draw followed the focus change, so a white centre shows that the window kept its picture.
  EXPECT_EQ(shot->At(geometry->width / 2, geometry->height / 2), 0xFFFFFFu);
}

TEST_F(WindowDisplayTest, KeysTypedInTheWindowReachTheKeyboard) {
  vga_.SetMode(kGraphicsMode);
  window_->Present(vga_);
  ASSERT_TRUE(Mapped(true).has_value());
  const std::string command = "DISPLAY='" + name() + "' xdotool search --onlyvisible --name '^" + kTitle +
                              "$' windowfocus --sync key --delay 5 a shift+b Return Up ctrl+c";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The keys arrive through the X server after the command has returned, so this waits up to about
  // a second for all five.
  for (int attempt = 0; attempt < 100 && keyboard_.Size() < 5; ++attempt) {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::vector<KeyCode> typed;
  while (std::optional<KeyCode> key = keyboard_.Take()) typed.push_back(*key);
  // The high byte is the scan code and the low byte the character: 1E61h is the A key giving 61h,
  // and 2E03h is the C key with Ctrl giving 03h.
  EXPECT_EQ(typed, (std::vector<KeyCode>{0x1E61, 0x3042, keys::kEnter, keys::kUp, 0x2E03}));
}

TEST_F(WindowDisplayTest, ClosingTheWindowIsReported) {
  // Without a close event nothing is reported, so the later result comes from the pushed event
  // alone.
  EXPECT_FALSE(Pump());
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);
  EXPECT_TRUE(Pump());
}

TEST(WindowDisplayWithoutServer, HasNoWindow) {
  // The values are copied into strings because a pointer from getenv need not survive a change to
  // the environment.
  std::vector<std::pair<const char*, std::string>> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
    unsetenv(name);
  }
  std::string refusal;
  // With both variables unset no driver is tried, so SDL's video is not started here. These checks
  // do not end the test on failure, so the variables are put back in either case.
  EXPECT_EQ(WindowDisplay::Open("no server", refusal), nullptr);
  EXPECT_EQ(refusal, "neither DISPLAY nor WAYLAND_DISPLAY is set");
  for (const auto& [name, value] : saved) setenv(name, value.c_str(), 1);
}

}  // namespace
}  // namespace platform::window
