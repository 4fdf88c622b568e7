/*
 * Checks the cell dump in both directions: what DumpCells writes must come back unchanged through
 * ParseCells, and malformed text must be refused with a message that names the place. Most cases
 * start from one sample screen with varied cells and a hidden cursor, whose dump is exactly 25
 * lines of 400 characters. The refusal cases use that fixed layout to damage a chosen character by
 * its offset.
 */
#include "tools/screenshot/cell_dump.h"

#include <gtest/gtest.h>

namespace screenshot {
namespace {

using platform::Cell;

platform::TextScreen SampleScreen() {
  platform::TextScreen screen;
  for (int row = 1; row <= platform::kTextRows; ++row) {
    for (int column = 1; column <= platform::kTextColumns; ++column) {
      // The casts wrap modulo 256, so codes and attributes vary over the screen. Cell (1, 1) gets
      // code 81 and attribute 10, which dump as 510a.
      screen.Put(row, column,
                 Cell{static_cast<std::uint8_t>(row * 80 + column),
                      static_cast<std::uint8_t>(row * 7 + column * 3)});
    }
  }
  screen.SetCursor(platform::HardwareCursor{1, 1, platform::CursorShape::ThinLine, false});
  return screen;
}

void ExpectSameCells(const platform::TextScreen& a, const platform::TextScreen& b) {
  for (int row = 1; row <= platform::kTextRows; ++row) {
    for (int column = 1; column <= platform::kTextColumns; ++column) {
      // A failed ASSERT leaves this helper at the first differing cell, so one fault does not
      // print up to 2000 messages; the calling test carries on.
      ASSERT_EQ(a.At(row, column), b.At(row, column)) << row << "," << column;
    }
  }
}

TEST(CellDump, RoundTripsCellsAndTheVisibleCursor) {
  platform::TextScreen screen = SampleScreen();
  screen.SetCursor(platform::HardwareCursor{12, 1, platform::CursorShape::LowerHalf, true});
  std::string dump = DumpCells(screen);
  EXPECT_EQ(dump.substr(0, 10), "510a 520d ");
  // The expected cursor line is 17 characters long, line feed included.
  EXPECT_EQ(dump.substr(dump.size() - 17), "cursor 12 1 half\n");

  std::string error;
  std::optional<platform::TextScreen> read = ParseCells(dump, error);
  ASSERT_TRUE(read) << error;
  ExpectSameCells(*read, screen);
  EXPECT_EQ(read->cursor(), screen.cursor());
}

TEST(CellDump, LeavesTheCursorOutWhileItIsHidden) {
  platform::TextScreen screen = SampleScreen();
  std::string dump = DumpCells(screen);
  EXPECT_EQ(dump.find("cursor"), std::string::npos);
  // A row is 80 cells of four digits plus 80 separators, the last being the line feed: 400
  // characters.
  EXPECT_EQ(dump.size(), 25u * 400);
  std::string error;
  std::optional<platform::TextScreen> read = ParseCells(dump, error);
  ASSERT_TRUE(read) << error;
  EXPECT_FALSE(read->cursor().visible);
}

TEST(CellDump, AcceptsCarriageReturnsAndUpperCaseDigits) {
  std::string line;
  for (int column = 1; column <= 80; ++column) line += column == 1 ? "DB1F" : " 2007";
  std::string dump;
  for (int row = 1; row <= 25; ++row) dump += line + "\r\n";
  // No line feed at the end here: the last line must be accepted without one.
  dump += "cursor 25 79 thin";
  std::string error;
  std::optional<platform::TextScreen> read = ParseCells(dump, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->At(25, 1), (Cell{0xdb, 0x1f}));
  EXPECT_EQ(read->cursor().column, 79);
}

TEST(CellDump, RefusesMalformedDumpsSayingWhere) {
  std::string good = DumpCells(SampleScreen());
  std::string badDigit = good;
  badDigit[400 * 2 + 5] = 'g';  // line 3, cell 2
  std::string badSeparator = good;
  badSeparator[4] = ',';
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {"empty", "", "found 0 lines"},
      {"24 rows", good.substr(400), "found 24 lines"},
      {"a short row", good.substr(0, 398) + good.substr(399), "line 1:"},
      {"not hex", badDigit, "line 3: cell 2"},
      {"separator", badSeparator, "line 1: cell 1"},
      {"cursor off the screen", good + "cursor 26 1 thin\n", "line 26"},
      {"cursor shape", good + "cursor 1 1 block\n", "line 26"},
      {"cursor trailing text", good + "cursor 1 1 thin x\n", "line 26"},
      {"an extra line", good + "cursor 1 1 thin\n\n", "found 27 lines"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseCells(c.text, error)) << c.name;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace screenshot
