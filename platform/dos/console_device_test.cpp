/*
 * Feeds byte strings to a console device and compares the text screen afterwards: cell codes and
 * attributes, the cursor, and the device's current attribute. A table covers single controls and
 * escape sequences, one fresh device per row. Separate tests cover what a row can't express: state
 * kept between writes, beeps, an overlong sequence, a cursor placed before the device exists, and
 * a whole screen read from a file. Rows and columns count from 1, and attributes are PC text bytes
 * with the background in the high half.
 */
#include "platform/dos/console_device.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/golden_grid.h"

namespace platform::dos {
namespace {

// One cell to look up after the bytes have been written. The position is where the cell ends up,
// so text that scrolled is listed at its new row.
struct Expected {
  int row;
  int column;
  Cell cell;
};

// One row of the table: what is written and the state it must leave behind.
struct Case {
  const char* name;
  // A std::string rather than a C string because the bytes may include NUL; such a case must give
  // its length explicitly or the literal would end at the first zero.
  std::string bytes;
  int row;
  // The cursor after the last byte, not the last cell written. In the first TAB case A leaves the
  // cursor on column 2, the tab writes blanks on 2 to 8 and stops on 9, and B there moves it to
  // 10.
  int column;
  // The attribute the next glyph would get, which may differ from cells already on screen. For
  // reverse after 1;5;34;42, the start value 07h becomes 0Fh, 8Fh, 89h and then A9h; reverse keeps
  // bits 88h and adds 70h, giving F8h.
  std::uint8_t attribute;
  // Just the cells worth checking; an empty list leaves the case to the cursor and attribute
  // checks.
  std::vector<Expected> cells;
};

// A std::string so that + joins it to the literals in the table; two bare literals can't be added.
const std::string kEsc = "\x1b[";

std::string Repeat(char c, int count) { return std::string(static_cast<std::size_t>(count), c); }

// Each case starts on a blank screen with the cursor at (1, 1) and the attribute 07h.
const std::vector<Case>& Cases() {
  // Built on the first call and shared afterwards. Expected cells follow from the order of steps
  // in the device: Z at 25,80 is stored first, then the cursor wraps to column 1 and the line feed
  // scrolls, so Z is found at 24,80 and the new bottom row is blank in 47h. With wrapping off, 78
  // x's put y on column 79, and z and then w both land on column 80, so w remains.
  static const std::vector<Case> cases = {
      {"glyphs", "AB", 1, 3, 0x07, {{1, 1, {'A', 7}}, {1, 2, {'B', 7}}}},
      {"other codes are glyphs",
       std::string("\x00\x0b\x0c\x1a\xdb", 5),
       1,
       6,
       0x07,
       {{1, 1, {0, 7}}, {1, 2, {0x0B, 7}}, {1, 3, {0x0C, 7}}, {1, 4, {0x1A, 7}}, {1, 5, {0xDB, 7}}}},
      {"CR", "AB\rC", 1, 2, 0x07, {{1, 1, {'C', 7}}, {1, 2, {'B', 7}}}},
      {"LF keeps the column", "AB\nC", 2, 4, 0x07, {{2, 3, {'C', 7}}}},
      {"BS moves left without erasing", "AB\b", 1, 2, 0x07, {{1, 2, {'B', 7}}}},
      {"BS stops at column 1", "\b\bA", 1, 2, 0x07, {{1, 1, {'A', 7}}}},
      {"TAB writes blanks to the next stop",
       kEsc + "44mA\tB",
       1,
       10,
       0x17,
       {{1, 2, {' ', 0x17}}, {1, 8, {' ', 0x17}}, {1, 9, {'B', 0x17}}}},
      {"TAB on a stop goes to the next", kEsc + "1;9H\tB", 1, 18, 0x07, {{1, 17, {'B', 7}}}},
      {"TAB from column 80 wraps", kEsc + "1;80H\tB", 2, 2, 0x07, {{1, 80, {' ', 7}}, {2, 1, {'B', 7}}}},
      {"TAB from column 80 without wrapping", kEsc + "=7l" + kEsc + "1;80H\t", 1, 80, 0x07, {}},
      {"wrap after column 80", Repeat('x', 80) + "y", 2, 2, 0x07, {{1, 80, {'x', 7}}, {2, 1, {'y', 7}}}},
      {"wrap off overwrites column 80",
       kEsc + "=7l" + Repeat('x', 78) + "yzw",
       1,
       80,
       0x07,
       {{1, 79, {'y', 7}}, {1, 80, {'w', 7}}, {2, 1, {' ', 7}}}},
      {"wrap off with ?", kEsc + "?7l" + Repeat('x', 81), 1, 80, 0x07, {{2, 1, {' ', 7}}}},
      {"wrap on again", kEsc + "=7l" + kEsc + "=7h" + Repeat('x', 81), 2, 2, 0x07, {{2, 1, {'x', 7}}}},
      {"other modes ignored", kEsc + "=3h" + kEsc + "?25lA", 1, 2, 0x07, {{1, 1, {'A', 7}}}},
      {"glyph at 25,80 scrolls",
       "T" + kEsc + "41m" + kEsc + "25;80HZ",
       25,
       1,
       0x47,
       {{1, 1, {' ', 7}}, {24, 80, {'Z', 0x47}}, {25, 1, {' ', 0x47}}, {25, 80, {' ', 0x47}}}},
      {"LF on row 25 scrolls",
       "T" + kEsc + "2;1HU" + kEsc + "25;5H\nV",
       25,
       6,
       0x07,
       {{1, 1, {'U', 7}}, {25, 5, {'V', 7}}}},
      {"CUP home", kEsc + "7;7H" + kEsc + "H", 1, 1, 0x07, {}},
      {"CUP", kEsc + "5;10H", 5, 10, 0x07, {}},
      {"HVP", kEsc + "5;10f", 5, 10, 0x07, {}},
      {"CUP missing row", kEsc + ";10H", 1, 10, 0x07, {}},
      {"CUP missing column", kEsc + "12H", 12, 1, 0x07, {}},
      {"CUP zeros", kEsc + "0;0H", 1, 1, 0x07, {}},
      {"CUP clamps", kEsc + "99;200H", 25, 80, 0x07, {}},
      {"CUP huge numbers", kEsc + "99999999999999999999;3H", 25, 3, 0x07, {}},
      {"CUU", kEsc + "10;10H" + kEsc + "3A", 7, 10, 0x07, {}},
      {"CUU default", kEsc + "10;10H" + kEsc + "A", 9, 10, 0x07, {}},
      {"CUU zero", kEsc + "10;10H" + kEsc + "0A", 9, 10, 0x07, {}},
      {"CUU clamps", kEsc + "10;10H" + kEsc + "50A", 1, 10, 0x07, {}},
      {"CUD", kEsc + "10;10H" + kEsc + "2B", 12, 10, 0x07, {}},
      {"CUD clamps", kEsc + "10;10H" + kEsc + "9999B", 25, 10, 0x07, {}},
      {"CUF", kEsc + "10;10H" + kEsc + "C", 10, 11, 0x07, {}},
      {"CUF clamps", kEsc + "10;10H" + kEsc + "255C", 10, 80, 0x07, {}},
      {"CUB", kEsc + "10;10H" + kEsc + "4D", 10, 6, 0x07, {}},
      {"CUB clamps", kEsc + "10;10H" + kEsc + "255D", 10, 1, 0x07, {}},
      {"SCP RCP", kEsc + "5;6H" + kEsc + "s" + kEsc + "20;30H" + kEsc + "u", 5, 6, 0x07, {}},
      {"RCP without SCP", kEsc + "5;6H" + kEsc + "u", 1, 1, 0x07, {}},
      {"2J clears in the attribute and homes",
       "abc" + kEsc + "44m" + kEsc + "9;9H" + kEsc + "2J",
       1,
       1,
       0x17,
       {{1, 1, {' ', 0x17}}, {25, 80, {' ', 0x17}}}},
      {"0J clears from the cursor",
       kEsc + "2;1Habc" + kEsc + "1;1Hxyz" + kEsc + "2;2H" + kEsc + "J",
       2,
       2,
       0x07,
       {{1, 3, {'z', 7}}, {2, 1, {'a', 7}}, {2, 2, {' ', 7}}, {2, 3, {' ', 7}}}},
      {"1J clears to the cursor",
       kEsc + "2;1Habc" + kEsc + "1;1Hxyz" + kEsc + "2;2H" + kEsc + "1J",
       2,
       2,
       0x07,
       {{1, 3, {' ', 7}}, {2, 1, {' ', 7}}, {2, 2, {' ', 7}}, {2, 3, {'c', 7}}}},
      {"K erases to the end of the line",
       "abcdef" + kEsc + "42m" + kEsc + "1;3H" + kEsc + "K",
       1,
       3,
       0x27,
       {{1, 2, {'b', 7}}, {1, 3, {' ', 0x27}}, {1, 80, {' ', 0x27}}, {2, 1, {' ', 7}}}},
      {"1K erases to the cursor",
       "abcdef" + kEsc + "1;3H" + kEsc + "1K",
       1,
       3,
       0x07,
       {{1, 1, {' ', 7}}, {1, 3, {' ', 7}}, {1, 4, {'d', 7}}}},
      {"2K erases the line", "abcdef" + kEsc + "1;3H" + kEsc + "2K", 1, 3, 0x07, {{1, 6, {' ', 7}}}},
      {"SGR bright red", kEsc + "1;31mA", 1, 2, 0x0C, {{1, 1, {'A', 0x0C}}}},
      {"SGR order does not matter", kEsc + "44;31;1mA", 1, 2, 0x1C, {{1, 1, {'A', 0x1C}}}},
      {"SGR blink", kEsc + "5;32mA", 1, 2, 0x82, {}},
      {"SGR reverse keeps bright and blink", kEsc + "1;5;34;42m" + kEsc + "7mA", 1, 2, 0xF8, {}},
      {"SGR reverse", kEsc + "7m", 1, 1, 0x70, {}},
      {"SGR concealed", kEsc + "1;33m" + kEsc + "8mA", 1, 2, 0x00, {{1, 1, {'A', 0}}}},
      {"SGR 0 resets", kEsc + "1;5;31;46m" + kEsc + "0m", 1, 1, 0x07, {}},
      {"SGR empty resets", kEsc + "1;31m" + kEsc + "m", 1, 1, 0x07, {}},
      {"SGR underline and unknown ignored", kEsc + "4;22;25;27;39;49;90;9999m", 1, 1, 0x07, {}},
      {"SGR colour order", kEsc + "30m" + kEsc + "41m", 1, 1, 0x40, {}},
      {"SGR yellow on blue", kEsc + "33;44m", 1, 1, 0x16, {}},
      {"SGR magenta on cyan", kEsc + "35;46m", 1, 1, 0x35, {}},
      {"SGR cyan on magenta", kEsc + "36;45m", 1, 1, 0x53, {}},
      {"SGR white on green", kEsc + "37;42m", 1, 1, 0x27, {}},
      {"SGR colour keeps bright", kEsc + "1m" + kEsc + "34m", 1, 1, 0x09, {}},
      {"SGR seventeenth parameter dropped", kEsc + "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;31m", 1, 1, 0x07, {}},
      {"SGR sixteenth parameter kept", kEsc + "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;31m", 1, 1, 0x04, {}},
      {"6n ignored", kEsc + "6nA", 1, 2, 0x07, {{1, 1, {'A', 7}}}},
      {"keyboard re-assignment ignored", kEsc + "0;68;\"dir\";13pA", 1, 2, 0x07, {{1, 1, {'A', 7}}}},
      {"re-assignment with control codes and m in the string",
       kEsc + "65;\"x;1m\r\n\x1b[2J\"pA",
       1,
       2,
       0x07,
       {{1, 1, {'A', 7}}}},
      {"re-assignment with a single-quoted string", kEsc + "65;'zap'pA", 1, 2, 0x07, {{1, 1, {'A', 7}}}},
      {"string before another final dropped", kEsc + "\"x\"31mA", 1, 2, 0x07, {}},
      {"ESC without [ dropped", "\x1bQ", 1, 2, 0x07, {{1, 1, {'Q', 7}}}},
      {"ESC ESC [", "\x1b" + kEsc + "31mA", 1, 2, 0x04, {{1, 1, {'A', 4}}}},
      {"control inside a sequence", kEsc + "12\nA", 2, 2, 0x07, {{2, 1, {'A', 7}}}},
      {"high code inside a sequence", kEsc + "3\xdb", 1, 2, 0x07, {{1, 1, {0xDB, 7}}}},
      {"intermediate byte", kEsc + "1;2$mA", 1, 2, 0x07, {}},
      {"marker after digits", kEsc + "5?HA", 1, 2, 0x07, {{1, 1, {'A', 7}}}},
      {"unknown marker", kEsc + ">5m" + kEsc + "?5H", 1, 1, 0x07, {}},
      {"unknown final", kEsc + "5;5zA", 1, 2, 0x07, {{1, 1, {'A', 7}}}},
      {"BEL does not move", "A\a", 1, 2, 0x07, {}},
  };
  return cases;
}

TEST(ConsoleDeviceTest, RendersTheTableOfSequencesAndControls) {
  for (const Case& c : Cases()) {
    // Built anew for each case, because wrapping turned off, a changed attribute or an unfinished
    // sequence would otherwise carry over into the next one.
    TextScreen screen;
    Speaker speaker;
    ConsoleDevice device(screen, speaker);
    device.Write(c.bytes);
    // EXPECT rather than ASSERT, so a failing case doesn't stop the rest of the table; the name in
    // the message tells which row failed.
    EXPECT_EQ(screen.cursor().row, c.row) << c.name;
    EXPECT_EQ(screen.cursor().column, c.column) << c.name;
    EXPECT_EQ(device.attribute(), c.attribute) << c.name;
    for (const Expected& e : c.cells) {
      // Code and attribute are compared separately so a failure shows which half is wrong.
      const Cell actual = screen.At(e.row, e.column);
      EXPECT_EQ(actual.code, e.cell.code) << c.name << " at " << e.row << "," << e.column;
      EXPECT_EQ(actual.attribute, e.cell.attribute) << c.name << " at " << e.row << "," << e.column;
    }
  }
}

TEST(ConsoleDeviceTest, SequenceSplitAcrossWritesAndSplitByteByByte) {
  TextScreen screen;
  Speaker speaker;
  ConsoleDevice device(screen, speaker);
  // The cut falls inside the number 31, so the parser must keep the digit 3 until the next call.
  // Losing it would leave parameter 1, bright, instead of red.
  device.Write("\x1b[3");
  device.Write("1mA");
  for (char c : std::string("\x1b[10;20HB")) device.Write(std::string(1, c));
  EXPECT_EQ(screen.At(1, 1), (Cell{'A', 0x04}));
  // Still red: the attribute set by the first sequence lasts across writes and cursor moves.
  EXPECT_EQ(screen.At(10, 20), (Cell{'B', 0x04}));
}

TEST(ConsoleDeviceTest, BelBeepsAndMovesNothing) {
  TextScreen screen;
  Speaker speaker;
  ConsoleDevice device(screen, speaker);
  device.Write("\a\a\x1b[2;2H\a");
  // Two beeps come before the cursor move and one after it.
  EXPECT_EQ(speaker.pendingBeeps, 3);
  EXPECT_EQ(screen.At(1, 1), Cell{});
  // Column 2 comes from the 2;2 move; the last BEL must leave it there.
  EXPECT_EQ(screen.cursor().column, 2);
}

TEST(ConsoleDeviceTest, RunawaySequenceIsDroppedAndTheTextAfterItShows) {
  TextScreen screen;
  Speaker speaker;
  ConsoleDevice device(screen, speaker);
  // ESC [ " and 253 bytes of string fill the 256-byte limit; the next byte ends the sequence.
  device.Write("\x1b[\"" + Repeat('a', 300) + "\x1b[1;31mB");
  // Of the 300 a's, 253 are taken into the sequence and the next is lost in ending it, which
  // leaves 46 to print on columns 1 to 46 and puts B on 47.
  EXPECT_EQ(TextAt(screen, 1, 1, 47), Repeat('a', 46) + "B");
  // Bright red shows that the parser recognises a new sequence after dropping the long one.
  EXPECT_EQ(screen.At(1, 47).attribute, 0x0C);
}

TEST(ConsoleDeviceTest, StartsAtTheHardwareCursorAndLeavesItsShape) {
  TextScreen screen;
  // Set before the device is built: the device keeps no cursor of its own but reads the screen's,
  // so output must begin at 12,40.
  screen.SetCursor(HardwareCursor{12, 40, CursorShape::LowerHalf, false});
  Speaker speaker;
  ConsoleDevice device(screen, speaker);
  device.Write("hi");
  EXPECT_EQ(screen.At(12, 40).code, 'h');
  EXPECT_EQ(screen.cursor(), (HardwareCursor{12, 42, CursorShape::LowerHalf, false}));
}

// Reads in binary mode so that line ends and the 1Ah byte arrive unchanged. A file that can't be
// opened gives an empty string, not an error, so the caller has to check the content.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(QORV_SOURCE_ROOT) + "/platform/dos/testdata/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ConsoleDeviceTest, AnsiScreenGivesTheCellsOfAnIndependentReading) {
  const std::string file = ReadFixture("sample.ans");
  const auto end = file.find('\x1a');
  // Stops the test here if the mark is absent, as it is when the file couldn't be read; substr
  // with npos would otherwise pass on the entire content.
  ASSERT_NE(end, std::string::npos);
  TextScreen screen;
  Speaker speaker;
  ConsoleDevice device(screen, speaker);
  // The 1Ah mark itself is left out because the device would draw it as a glyph.
  device.Write(std::string_view(file).substr(0, end));

  GoldenGrid expected;
  expected.text = {
      " QOrV \xDB\xDB\xDB\xB2\xB1\xB0",
      "     \xDC\xDC\xDC art",
      "",
      "REVY",
      std::string(80, '\xC4'),
      "end",
      "Zbc",
      "",
      "",
      std::string(69, ' ') + "X",
  };
  // Letters line up with the columns of the text rows above. The third row has colours but no
  // text: blanks on a red background, which a comparison of characters alone would miss.
  expected.colors = {
      "WWWWWWbbbbbb", "     yyy....", "                   rrrr", "vvv.", std::string(80, 'c'), "ccc", "...",
  };
  expected.legend = {{'W', 0x1F}, {'b', 0x01}, {'y', 0x0E}, {'.', 0x07},
                     {'r', 0x47}, {'v', 0x70}, {'c', 0x03}};
  EXPECT_EQ(GridDifference(screen, expected), "");
  // Checked apart from the cells, since the cursor finishes above the X on row 10 and the grid
  // doesn't give its position.
  EXPECT_EQ(screen.cursor().row, 8);
  EXPECT_EQ(screen.cursor().column, 1);
}

}  // namespace
}  // namespace platform::dos
