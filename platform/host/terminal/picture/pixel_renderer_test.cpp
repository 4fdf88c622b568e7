#include "platform/host/terminal/picture/pixel_renderer.h"

#include <gtest/gtest.h>

#include "platform/host/terminal/picture/picture_display.h"

namespace platform::terminal::picture {
namespace {

constexpr TerminalSize kSize{25, 80};
constexpr PixelGeometry kCells{.cell = {8, 16}, .limit = {}};

TEST(FitPixels, TheLargestFourByThreeSizeWithinTheAreaAndTheCap) {
  EXPECT_EQ(FitPixels({640, 384}), (PixelSize{512, 384}));
  EXPECT_EQ(FitPixels({640, 480}), (PixelSize{640, 480}));
  EXPECT_EQ(FitPixels({400, 1000}), (PixelSize{400, 300}));
  EXPECT_EQ(FitPixels({100000, 100000}), kMaxPixelPicture);
  EXPECT_EQ(FitPixels({1, 480}), (PixelSize{}));
  EXPECT_EQ(FitPixels({0, 480}), (PixelSize{}));
  EXPECT_EQ(FitPixels({640, 0}), (PixelSize{}));
}

// Sixel leaves the last row free so that the image never scrolls the screen; a limit the
// terminal gave holds too.
TEST(PixelArea, TheTerminalsCellsLessSixelsLastRowWithinItsLimit) {
  EXPECT_EQ(PixelArea(PixelProtocol::Kitty, kSize, kCells), (PixelSize{533, 400}));
  EXPECT_EQ(PixelArea(PixelProtocol::Sixel, kSize, kCells), (PixelSize{512, 384}));
  EXPECT_EQ(PixelArea(PixelProtocol::Sixel, {50, 160}, {.cell = {8, 16}, .limit = {1000, 1000}}),
            (PixelSize{1000, 750}));
}

TEST(ScalePicture, EachPixelIsTheSourcePixelUnderItsCentre) {
  std::array<std::uint8_t, kPictureBytes> picture{};
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) picture[y * kPictureWidth + x] = static_cast<std::uint8_t>(x ^ y);
  }
  ScaledPicture scaled;
  for (const PixelSize size : {PixelSize{640, 480}, PixelSize{320, 240}, PixelSize{101, 75}}) {
    ScalePicture(picture, size, scaled);
    ASSERT_EQ(scaled.pixels.size(), static_cast<std::size_t>(size.width * size.height));
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        const int sx = (2 * x + 1) * kPictureWidth / (2 * size.width);
        const int sy = (2 * y + 1) * kPictureHeight / (2 * size.height);
        ASSERT_EQ(scaled.pixels[y * size.width + x], picture[sy * kPictureWidth + sx]) << x << "," << y;
      }
    }
  }
}

// The raster size a sixel image says it has ("Pan;Pad;Ph;Pv), and where it was put.
struct SixelDraw {
  int row = 0;
  int width = 0, height = 0;
};
std::vector<SixelDraw> SixelDraws(std::string_view out) {
  std::vector<SixelDraw> draws;
  for (std::size_t at = out.find("\x1bP"); at != std::string_view::npos; at = out.find("\x1bP", at + 1)) {
    SixelDraw draw;
    const std::size_t move = out.rfind("\x1b[", at);
    draw.row = std::atoi(std::string(out.substr(move + 2)).c_str());
    const std::size_t raster = out.find("\"1;1;", at);
    std::sscanf(std::string(out.substr(raster + 5, 16)).c_str(), "%d;%d", &draw.width, &draw.height);
    draws.push_back(draw);
  }
  return draws;
}

struct Fixture {
  Vga vga;
  PictureDisplay display;
  explicit Fixture(PictureKind kind) {
    display.kind = kind;
    display.geometry = kCells;
    vga.SetGraphicsAvailable(true);
    vga.SetMode(kGraphicsMode);
  }
  std::string Present(TerminalSize size = kSize) {
    std::string out;
    PresentPicture(vga, size, display, out);
    return out;
  }
};

// Only the cell rows that changed are drawn again, nothing when nothing changed; a new DAC draws
// all without clearing (which would blink); a new size clears and draws all.
TEST(RenderPixels, SixelDrawsTheBandsThatChanged) {
  Fixture f(PictureKind::Sixel);
  std::string out = f.Present();
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  ASSERT_EQ(SixelDraws(out).size(), 1u);
  EXPECT_EQ(SixelDraws(out)[0].row, 1);
  EXPECT_EQ(SixelDraws(out)[0].width, 512);
  EXPECT_EQ(SixelDraws(out)[0].height, 384);
  EXPECT_EQ(f.Present(), "");

  PictureWrite(f.vga).pixels()[100 * kPictureWidth + 10] = 9;  // pixel row 192 of 384: cell row 13
  out = f.Present();
  ASSERT_EQ(SixelDraws(out).size(), 1u);
  EXPECT_EQ(SixelDraws(out)[0].row, 13);
  EXPECT_EQ(SixelDraws(out)[0].height, 16);
  EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);

  f.vga.dac.WriteIndex(9);
  for (const int v : {10, 20, 30}) f.vga.dac.WriteData(static_cast<std::uint8_t>(v));
  out = f.Present();
  ASSERT_EQ(SixelDraws(out).size(), 1u);
  EXPECT_EQ(SixelDraws(out)[0].height, 384);
  EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);

  out = f.Present({50, 160});
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  ASSERT_EQ(SixelDraws(out).size(), 1u);
  EXPECT_EQ(SixelDraws(out)[0].height, 784);  // 1045x784 of 1280x784
}

// Kitty replaces the one image whole; the way out deletes it, a stop's return draws it whole,
// and sixel gives the colour registers back when it widened them.
TEST(RenderPixels, KittyReplacesItsImageAndEveryEndDeletesIt) {
  Fixture f(PictureKind::Kitty);
  std::string out = f.Present();
  EXPECT_NE(out.find("\x1b_Ga=T,f=24,o=z,s=533,v=400,i=19,p=1,q=2,C=1,"), std::string::npos);
  EXPECT_EQ(f.Present(), "");
  PictureWrite(f.vga).pixels()[0] = 3;
  EXPECT_NE(f.Present().find("i=19,p=1"), std::string::npos);
  // Taken back after a stop, whose closing bytes left the picture's screen: in anew, drawn whole.
  f.display.showing = false;
  out = f.Present();
  EXPECT_EQ(out.rfind(kEnterPictureScreen, 0), 0u);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(out.find("a=T,f=24,o=z,s=533,v=400,"), std::string::npos);

  EXPECT_EQ(LeavingBytes(f.display), std::string(kKittyDelete) + std::string(kLeavePictureScreen));
  f.vga.SetMode(kTextMode);
  EXPECT_EQ(f.Present(), LeavingBytes(f.display));

  Fixture sixel(PictureKind::Sixel);
  sixel.display.widenRegisters = true;
  EXPECT_EQ(sixel.Present().rfind(std::string(kEnterPictureScreen) + "\x1b[?1;3;256S", 0), 0u);
  EXPECT_EQ(LeavingBytes(sixel.display), "\x1b[?1;2;0S" + std::string(kLeavePictureScreen));
}

}  // namespace
}  // namespace platform::terminal::picture
