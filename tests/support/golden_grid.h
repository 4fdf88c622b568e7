// Golden screens: the 25x80 cells a test expects, written as rows of text and rows of colour
// legend characters, compared with a text screen and reported row by row when they differ.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/text/text_screen.h"

namespace platform {

struct GoldenGrid {
  // Up to 25 rows of up to 80 CP437 bytes; cells beyond them are blanks.
  std::vector<std::string> text;
  // The same shape as `text`: one legend character per cell; a blank not in the legend and
  // cells beyond the rows have `defaultAttribute`.
  std::vector<std::string> colors;
  std::map<char, std::uint8_t> legend;
  std::uint8_t defaultAttribute = 0x07;
};

// Empty when the screen holds exactly the grid's cells; else every differing row, with the
// expected and actual text and each differing cell's code and attribute.
std::string GridDifference(const TextScreen& screen, const GoldenGrid& grid);

// The codes of `length` cells from (row, column) on.
std::string TextAt(const TextScreen& screen, int row, int column, int length);
// The 80 codes of a row.
std::string RowText(const TextScreen& screen, int row);
// The attributes of a row as two hex digits per cell.
std::string RowAttributes(const TextScreen& screen, int row);
// All 25 rows: the text (codes outside 32..126 shown as '.') and the attributes beside it.
std::string DescribeScreen(const TextScreen& screen);

}  // namespace platform
