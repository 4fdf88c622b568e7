/*
 * Checks the colour path from 6-bit DAC components to SGR text with fixed examples, including the
 * palette's reuse of its last result.
 */
#include "platform/host/terminal/terminal_color.h"

#include <gtest/gtest.h>

namespace platform::picture {
namespace {

TEST(WidenDacColor, SixBitsFillEightWithTheTopBitsRepeated) {
  const std::pair<std::uint8_t, std::uint8_t> cases[] = {{0, 0},    {1, 4},    {16, 65},
                                                         {32, 130}, {42, 170}, {63, 255}};
  for (const auto& [six, eight] : cases) {
    // Green stays 0 and blue 63 in each case, so a mix-up of components would show.
    EXPECT_EQ(WidenDacColor({six, 0, 63}), (RgbColor{eight, 0, 255})) << int{six};
  }
}

// The 256-colour numbers are those of the cube and the grey ramp, never the themed first 16.
TEST(TerminalColorOf, GivesRgbOrTheNearestCubeOrGreyColour) {
  // Each row holds the colour, its 24-bit value and its 256-colour number. 47,47,47 goes to 236,
  // the ramp's grey 48, because the cube offers only 0 or 95 near it.
  const std::tuple<RgbColor, TerminalColor, TerminalColor> cases[] = {
      {{0, 0, 0}, 0x000000, 16},      {{255, 255, 255}, 0xFFFFFF, 231}, {{255, 0, 0}, 0xFF0000, 196},
      {{95, 135, 175}, 0x5F87AF, 67}, {{128, 128, 128}, 0x808080, 244}, {{8, 8, 8}, 0x080808, 232},
      {{170, 85, 0}, 0xAA5500, 130},  {{47, 47, 47}, 0x2F2F2F, 236},
  };
  for (const auto& [rgb, trueColor, number] : cases) {
    EXPECT_EQ(TerminalColorOf(rgb, ColorDepth::TrueColor), trueColor);
    EXPECT_EQ(TerminalColorOf(rgb, ColorDepth::Palette256), number);
  }
}

TEST(TerminalPalette, MapsEveryEntryAndFollowsDacChanges) {
  std::array<DacColor, 256> dac{};
  dac[1] = {63, 0, 0};
  TerminalPalette palette;
  EXPECT_EQ(palette.Map(dac, ColorDepth::TrueColor)[1], 0xFF0000u);
  // The DAC is unchanged here and only the depth differs, so a result kept by DAC alone would
  // still give 0xFF0000.
  EXPECT_EQ(palette.Map(dac, ColorDepth::Palette256)[1], 196u);
  dac[1] = {0, 0, 63};
  // Now only the DAC differs: pure blue is cube number 16 + 5 = 21.
  EXPECT_EQ(palette.Map(dac, ColorDepth::Palette256)[1], 21u);
  EXPECT_EQ(palette.Map(dac, ColorDepth::TrueColor)[0], 0u);
}

TEST(AppendColorParameters, WritesTheSgrParametersOfEachDepth) {
  std::string out;
  AppendColorParameters(out, 0xFF0080, ColorDepth::TrueColor, Plane::Foreground);
  out += '|';
  AppendColorParameters(out, 0x000000, ColorDepth::TrueColor, Plane::Background);
  out += '|';
  AppendColorParameters(out, 196, ColorDepth::Palette256, Plane::Background);
  EXPECT_EQ(out, "38;2;255;0;128|48;2;0;0;0|48;5;196");
}

}  // namespace
}  // namespace platform::picture
