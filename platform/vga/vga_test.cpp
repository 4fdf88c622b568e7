/*
 * Checks the DAC's port sequence, its bulk write against the same bytes sent singly, the widening
 * of levels, and when a mode set takes effect. Each test builds its own Dac or Vga, so no state
 * passes between them.
 */
#include "platform/vga/vga.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

TEST(Dac, WritesRedGreenBlueThenMovesToTheNextIndex) {
  Dac dac;
  dac.WriteIndex(254);
  // Six bytes fill two colours: 254 gets 1, 2, 3 and 255 gets 4, 5 and 0xFF cut to 63.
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

TEST(Dac, WriteColorsLeavesWhatTheSameIndexAndDataWritesLeave) {
  struct Case {
    std::uint8_t index;
    std::size_t bytes;
  };
  // In turn: the whole palette, ten colours that wrap from 255 to 0, two colours and a byte over,
  // less than one colour, and no data at all.
  for (const Case c : {Case{0, 768}, Case{250, 30}, Case{3, 7}, Case{255, 2}, Case{9, 0}}) {
    std::vector<std::uint8_t> values(c.bytes);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint8_t>(i * 37 + 200);
    Dac ports;
    ports.WriteIndex(c.index);
    for (std::uint8_t value : values) ports.WriteData(value);
    Dac bulk;
    const std::uint64_t version = bulk.version();
    bulk.WriteColors(c.index, values);
    if (c.bytes > 0) {
      EXPECT_NE(bulk.version(), version) << "hosts see the change";
    }
    // One more byte shows the private index and component: it lands in the same place only if both
    // agree.
    for (Dac* dac : {&ports, &bulk}) dac->WriteData(61);  // goes on where the writes left off
    EXPECT_EQ(bulk.colors(), ports.colors()) << int(c.index) << " " << c.bytes;
  }
}

TEST(Dac, SixBitLevelsWidenToEightWithTheTopBitsRepeated) {
  const std::pair<std::uint8_t, std::uint8_t> cases[] = {{0, 0},    {1, 4},    {16, 65},
                                                         {32, 130}, {42, 170}, {63, 255}};
  for (const auto& [six, eight] : cases) EXPECT_EQ(WidenDacLevel(six), eight) << int{six};
}

TEST(Vga, GraphicsModeTakesOnlyWhereTheHostCanShowIt) {
  Vga vga;
  vga.SetMode(kGraphicsMode);
  EXPECT_EQ(vga.mode(), kTextMode);
  vga.SetGraphicsAvailable(true);
  // The temporary ends with this statement; the 7 is there beforehand, so the 0 below proves the
  // clearing.
  PictureWrite(vga).pixels()[100] = 7;
  vga.SetMode(kGraphicsMode);
  EXPECT_EQ(vga.mode(), kGraphicsMode);
  EXPECT_EQ(vga.picture()[100], 0) << "a mode set clears the picture";
}

}  // namespace
}  // namespace platform
