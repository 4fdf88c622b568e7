/*
 * Tests the encoder in three ways: a full screen is encoded, typed onto an emulated screen and
 * compared cell by cell; a short row is compared with its exact bytes; and screens that break a
 * single rule must be refused with a reason.
 */
#include "tools/kitgen/ansi_encoder.h"

#include <gtest/gtest.h>

#include "tools/screenshot/typed_screen.h"

namespace kitgen {
namespace {

using platform::Cell;

// Every glyph the files may carry, in every attribute, over the whole screen but its last cell.
platform::TextScreen BusyScreen() {
  platform::TextScreen art;
  const std::uint8_t forbidden[] = {0, 7, 8, 9, 10, 13, 26, 27};
  int n = 0;
  for (int row = 1; row <= platform::kTextRows; ++row) {
    for (int column = 1; column <= platform::kTextColumns; ++column, ++n) {
      auto code = static_cast<std::uint8_t>(n % 256);
      // Check would refuse the whole screen for one of these codes, so each is replaced by a plain
      // letter.
      for (std::uint8_t bad : forbidden) code = code == bad ? 'x' : code;
      // Because 37 is odd, any 256 cells in a row run through all 256 attributes, which makes the
      // pen change in many ways, blink and brightness included.
      art.Put(row, column, Cell{code, static_cast<std::uint8_t>((n * 37) % 256)});
    }
  }
  art.Put(25, 80, kClearCell);
  // After column 9 the writer stands at column 10 and must jump 11 columns to reach column 21.
  for (int column = 10; column <= 20; ++column) art.Put(3, column, kClearCell);  // a gap
  return art;
}

TEST(EncodeAnsi, TypesBackIntoTheSameCellsThroughTheConsoleDevice) {
  platform::TextScreen art = BusyScreen();
  std::string error;
  std::optional<std::string> bytes = EncodeAnsi(art, {23, 7}, error);
  ASSERT_TRUE(bytes) << error;
  screenshot::TypedScreen typed = screenshot::TypeOntoScreen(*bytes);
  // Cells the encoder skipped are compared as well, so the erase has to leave exactly the clear
  // cell.
  for (int row = 1; row <= platform::kTextRows; ++row) {
    for (int column = 1; column <= platform::kTextColumns; ++column) {
      ASSERT_EQ(typed.screen.At(row, column), art.At(row, column)) << row << "," << column;
    }
  }
  EXPECT_EQ(typed.screen.cursor().row, 23);
  EXPECT_EQ(typed.screen.cursor().column, 7);
  EXPECT_EQ(typed.beeps, 0);
}

TEST(EncodeAnsi, UsesOneColourChangePerRunAndResetsOnlyToDropBrightOrBlink) {
  platform::TextScreen art;
  for (int column = 1; column <= 4; ++column) art.Put(1, column, Cell{'a', 0x1e});
  art.Put(1, 5, Cell{'b', 0x16});
  art.Put(1, 6, Cell{'c', 0x96});
  art.Put(1, 7, Cell{'d', 0x16});
  std::string error;
  std::optional<std::string> bytes = EncodeAnsi(art, {2, 1}, error);
  ASSERT_TRUE(bytes) << error;
  // The first cell needs no cursor position and sets bright, yellow and blue; the next three
  // repeat its attribute and add no codes. 0x16 drops bright and 0x96 only adds blink, so a lone 5
  // does. Going back to 0x16 drops blink, which takes a reset with both colours sent again.
  EXPECT_EQ(*bytes,
            "\x1b[0m\x1b[2J"
            "\x1b[1;33;44maaaa"
            "\x1b[0;33;44mb"
            "\x1b[5mc"
            "\x1b[0;33;44md"
            "\x1b[0m\x1b[2;1H");
}

TEST(EncodeAnsi, RefusesWhatWouldNotTypeSafely) {
  struct Case {
    const char* name;
    int row, column;
    Cell cell;
    ScreenEnd end;
  };
  const Case cases[] = {
      {"Ctrl+Z would end type", 5, 5, {26, 7}, {24, 1}},
      {"escape would start a sequence", 5, 5, {27, 7}, {24, 1}},
      {"line feed", 1, 1, {10, 7}, {24, 1}},
      {"row 25, column 80 would scroll", 25, 80, {'x', 7}, {24, 1}},
      {"cursor left on row 25", 1, 1, {'x', 7}, {25, 1}},
  };
  // Each case starts from a fresh blank screen. The first three fail in the scan for control
  // codes, the fourth at the corner cell and the last at the check of the end position.
  for (const Case& c : cases) {
    platform::TextScreen art;
    art.Put(c.row, c.column, c.cell);
    std::string error;
    EXPECT_FALSE(EncodeAnsi(art, c.end, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
}  // namespace kitgen
