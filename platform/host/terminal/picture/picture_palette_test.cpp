/*
 * Checks the widening of DAC levels and the refresh of the cached terminal colours.
 */
#include "platform/host/terminal/picture/picture_palette.h"

#include <gtest/gtest.h>

namespace platform::terminal::picture {
namespace {

TEST(WidenDacColor, WidensEachComponentInItsPlace) {
  EXPECT_EQ(WidenDacColor({63, 1, 32}), (Rgb{255, 4, 130}));
}

// One palette serves all the calls, so a cache that missed a change of depth alone or of one DAC
// entry would fail here.
TEST(TerminalPalette, MapsEveryEntryAndFollowsDacChanges) {
  std::array<DacColor, 256> dac{};
  dac[1] = {63, 0, 0};
  TerminalPalette palette;
  EXPECT_EQ(palette.Map(dac, ColorMode::TrueColor)[1], 0xFF0000u);
  EXPECT_EQ(palette.Map(dac, ColorMode::Indexed256)[1], 196u);
  dac[1] = {0, 0, 63};
  EXPECT_EQ(palette.Map(dac, ColorMode::Indexed256)[1], 21u);
  EXPECT_EQ(palette.Map(dac, ColorMode::TrueColor)[0], 0u);
}

}  // namespace
}  // namespace platform::terminal::picture
