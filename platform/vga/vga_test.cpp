#include "platform/vga/vga.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Dac, WritesRedGreenBlueThenMovesToTheNextIndex) {
  Dac dac;
  dac.WriteIndex(254);
  for (int value : {1, 2, 3, 4, 5, 0xFF}) dac.WriteData(static_cast<std::uint8_t>(value));
  EXPECT_EQ(dac.colors()[254], (DacColor{1, 2, 3}));
  EXPECT_EQ(dac.colors()[255], (DacColor{4, 5, 63})) << "values keep their low 6 bits";
  dac.WriteData(9);  // the index wrapped to 0
  EXPECT_EQ(dac.colors()[0].red, 9);
}

TEST(Dac, ANewIndexStartsAgainAtRed) {
  Dac dac;
  dac.WriteIndex(7);
  dac.WriteData(10);
  dac.WriteIndex(8);
  dac.WriteData(20);
  EXPECT_EQ(dac.colors()[7], (DacColor{10, 0, 0}));
  EXPECT_EQ(dac.colors()[8], (DacColor{20, 0, 0}));
}

TEST(Vga, GraphicsModeTakesOnlyWhereTheHostCanShowIt) {
  Vga vga;
  vga.SetMode(kGraphicsMode);
  EXPECT_EQ(vga.mode(), kTextMode);
  vga.SetGraphicsAvailable(true);
  vga.EditPicture()[100] = 7;
  vga.SetMode(kGraphicsMode);
  EXPECT_EQ(vga.mode(), kGraphicsMode);
  EXPECT_EQ(vga.picture()[100], 0) << "a mode set clears the picture";
}

}  // namespace
}  // namespace platform
