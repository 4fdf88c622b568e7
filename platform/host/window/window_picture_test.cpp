#include "platform/host/window/window_picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::window {
namespace {

TEST(WidenDac, SixBitLevelsFillTheEightBitRange) {
  std::array<DacColor, 256> colors{};
  colors[1] = {63, 0, 32};
  colors[2] = {21, 42, 1};
  const ArgbPalette palette = WidenDac(colors);
  EXPECT_EQ(palette[0], 0xFF000000u);
  EXPECT_EQ(palette[1], 0xFFFF0082u);  // 63 -> 255, 32 -> 130
  EXPECT_EQ(palette[2], 0xFF55AA04u);  // 21 -> 85, 42 -> 170, 1 -> 4
}

TEST(ConvertPicture, RowsLandAtThePitch) {
  std::array<std::uint8_t, kPictureBytes> picture{};
  picture[0] = 1;
  picture[kPictureWidth - 1] = 2;
  picture[kPictureWidth] = 3;  // row 1, column 0
  ArgbPalette palette{};
  palette[1] = 0x11, palette[2] = 0x22, palette[3] = 0x33;
  const int pitch = kPictureWidth * 4 + 64;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(pitch) * kPictureHeight, 0xEE);
  ConvertPicture(picture, palette, out, pitch);
  auto at = [&](int x, int y) { return out[static_cast<std::size_t>(y) * pitch + 4 * x]; };
  EXPECT_EQ(at(0, 0), 0x11);
  EXPECT_EQ(at(kPictureWidth - 1, 0), 0x22);
  EXPECT_EQ(at(0, 1), 0x33);
  EXPECT_EQ(out[kPictureWidth * 4], 0xEE);  // the padding behind a row is left alone
}

TEST(FitFourByThree, LargestCentredFourByThree) {
  struct Case {
    int width, height;
    Rect fit;
  };
  for (const Case& c :
       {Case{640, 480, {0, 0, 640, 480}}, Case{800, 480, {80, 0, 640, 480}},
        Case{640, 600, {0, 60, 640, 480}}, Case{321, 240, {0, 0, 320, 240}}, Case{1, 1, {0, 0, 1, 0}}}) {
    EXPECT_EQ(FitFourByThree(c.width, c.height), c.fit) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace platform::window
