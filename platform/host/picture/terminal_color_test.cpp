/*
 * Pins the colour conversion with worked values and checks the nearest-colour shortcut against a
 * full search. The palette test reuses one object across calls, so a table kept too long would
 * show up as a stale colour. The last test fixes the exact text of the SGR parameters.
 */
#include "platform/host/picture/terminal_color.h"

#include <gtest/gtest.h>

namespace platform::picture {
namespace {

// For 42 the shift gives 168 and the top two bits add 2, so 170; repeating them is what lets 63
// reach the full 255.
TEST(WidenDacColor, SixBitsFillEightWithTheTopBitsRepeated) {
  const std::pair<std::uint8_t, std::uint8_t> cases[] = {
      {0, 0}, {1, 4}, {16, 65}, {32, 130}, {42, 170}, {63, 255}};
  for (const auto& [six, eight] : cases) {
    EXPECT_EQ(WidenDacColor({six, 0, 63}), (RgbColor{eight, 0, 255})) << int{six};
  }
}

// Covers both ramps: 47, 47, 47 lies 1 per component from grey 48 (number 236), while 170, 85, 0
// takes cube steps 3, 1, 0, so 16 + 108 + 6 = 130.
TEST(NearestOf256, KnownColours) {
  const std::pair<RgbColor, int> cases[] = {
      {{0, 0, 0}, 16},        {{255, 255, 255}, 231}, {{255, 0, 0}, 196},
      {{95, 135, 175}, 67},   {{128, 128, 128}, 244}, {{8, 8, 8}, 232},
      {{238, 238, 238}, 255}, {{47, 47, 47}, 236},    {{170, 85, 0}, 130},
  };
  for (const auto& [rgb, number] : cases) {
    EXPECT_EQ(NearestOf256(rgb), number) << int{rgb.red} << "," << int{rgb.green} << ","
                                         << int{rgb.blue};
  }
}

int Distance(RgbColor a, RgbColor b) {
  const int r = a.red - b.red, g = a.green - b.green, bl = a.blue - b.blue;
  return r * r + g * g + bl * bl;
}

// Against a search of all 240 colours, over every colour the DAC can hold.
TEST(NearestOf256, IsAsNearAsAnyCubeOrGreyColour) {
  // Green moves in steps of 3 and blue in steps of 2, which makes 64 x 22 x 32 = 45,056 colours.
  for (int r = 0; r < 64; ++r) {
    for (int g = 0; g < 64; g += 3) {
      for (int b = 0; b < 64; b += 2) {
        const RgbColor rgb = WidenDacColor({static_cast<std::uint8_t>(r),
                                            static_cast<std::uint8_t>(g),
                                            static_cast<std::uint8_t>(b)});
        int best = Distance(rgb, ColorOf256(16));
        for (int n = 17; n < 256; ++n) {
          best = std::min(best, Distance(rgb, ColorOf256(static_cast<std::uint8_t>(n))));
        }
        // Compares distances, not numbers, because two palette colours can be equally near.
        ASSERT_EQ(Distance(rgb, ColorOf256(NearestOf256(rgb))), best) << r << "," << g << "," << b;
      }
    }
  }
}

TEST(TerminalPalette, MapsEveryEntryAndFollowsDacChanges) {
  std::array<DacColor, 256> dac{};
  dac[1] = {63, 0, 0};
  TerminalPalette palette;
  EXPECT_EQ(palette.Map(dac, ColorDepth::TrueColor)[1], 0xFF0000u);
  // The palette is unchanged here and only the depth differs, so this fails if the kept table is
  // matched by palette alone; the next change does the reverse.
  EXPECT_EQ(palette.Map(dac, ColorDepth::Palette256)[1], 196u);
  dac[1] = {0, 0, 63};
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
