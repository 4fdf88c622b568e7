/*
 * Follows a Vga through mode, picture, colour and size changes and checks what is sent to the
 * terminal in cell mode. How much was redrawn is measured by counting half blocks, one for each
 * cell drawn. The Fixture keeps Vga and display together, since what a present sends depends on
 * the ones before it.
 */
#include "platform/host/terminal/picture/picture_display.h"

#include <gtest/gtest.h>

namespace platform::terminal::picture {
namespace {

constexpr std::string_view kBlock = "\xE2\x96\x80";
constexpr TerminalSize kSize{25, 80};

int Blocks(std::string_view text) {
  int n = 0;
  for (auto at = text.find(kBlock); at != std::string_view::npos; at = text.find(kBlock, at + 1)) {
    ++n;
  }
  return n;
}

struct Fixture {
  Vga vga;
  PictureDisplay display;
  std::string Present(TerminalSize size = kSize) {
    std::string out;
    showing = PresentPicture(vga, size, display, out);
    return out;
  }
  bool showing = false;
};

TEST(PresentPicture, TextModeSendsNothingAndLetsTheTextScreenDraw) {
  Fixture f;
  EXPECT_EQ(f.Present(), "");
  EXPECT_FALSE(f.showing);
}

TEST(PresentPicture, ModeThirteenEntersTheAlternateScreenWithTheWholePicture) {
  Fixture f;
  f.vga.SetGraphicsAvailable(true);
  f.vga.SetMode(kGraphicsMode);
  const std::string out = f.Present();
  EXPECT_TRUE(f.showing);
  EXPECT_EQ(out.rfind(kEnterPictureScreen, 0), 0u);
  // 25 rows of half blocks are 50 dots high, and 67 columns are 4/3 of that, rounded.
  EXPECT_EQ(Blocks(out), 67 * 25);
  EXPECT_EQ(f.Present(), "");
}

TEST(PresentPicture, FollowsThePictureTheDacAndTheSize) {
  Fixture f;
  f.vga.SetGraphicsAvailable(true);
  f.vga.SetMode(kGraphicsMode);
  f.Present();
  PictureWrite(f.vga).pixels()[2 * kPictureWidth + 2] = 15;  // sampled by the first cell on 80x25
  EXPECT_EQ(Blocks(f.Present()), 1);
  f.vga.dac.WriteIndex(15);
  for (const int v : {10, 20, 30}) f.vga.dac.WriteData(static_cast<std::uint8_t>(v));
  // Only colour 15 changed, so just the one cell showing it is sent again.
  EXPECT_EQ(Blocks(f.Present()), 1);
  // A new size redraws everything: 50 rows are 100 dots, which makes 133 columns.
  EXPECT_EQ(Blocks(f.Present({50, 160})), 133 * 50);
}

TEST(PresentPicture, ATextModeLeavesTheAlternateScreenOnce) {
  Fixture f;
  f.vga.SetGraphicsAvailable(true);
  f.vga.SetMode(kGraphicsMode);
  f.Present();
  f.vga.SetMode(kTextMode);
  EXPECT_EQ(f.Present(), kLeavePictureScreen);
  EXPECT_FALSE(f.showing);
  EXPECT_EQ(f.Present(), "");
  f.vga.SetMode(kGraphicsMode);
  EXPECT_EQ(Blocks(f.Present()), 67 * 25);  // the alternate screen starts empty again
}

}  // namespace
}  // namespace platform::terminal::picture
