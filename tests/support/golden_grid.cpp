/*
 * Works out where a text screen departs from the cells a test expects, and renders screens as
 * plain text for failure messages. GridDifference joins the reports of the rows; each row's report
 * pairs the cell resolved from the grid with the one on the screen, and an empty string means no
 * difference. Rows and columns count from 1, as on the screen, and are shifted to 0 only to index
 * the grid's strings.
 */
#include "tests/support/golden_grid.h"

#include <cstdio>

namespace platform {
namespace {

constexpr int kMaxCellsListed = 12;

std::string Printable(const std::string& codes) {
  std::string shown = codes;
  for (char& c : shown) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code > 126) c = '.';
  }
  return shown;
}

std::string Hex(unsigned value) {
  // Two digits and the terminating null; the mask below keeps larger values from needing more.
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", value & 0xFFu);
  return digits;
}

// Text and colours are looked up separately, so a row may give one without the other. Whatever the
// grid leaves out stays a blank (32) with the default attribute.
Cell ExpectedCell(const GoldenGrid& grid, int row, int column, std::string& problems) {
  Cell cell{32, grid.defaultAttribute};
  const auto r = static_cast<std::size_t>(row - 1);
  const auto c = static_cast<std::size_t>(column - 1);
  if (r < grid.text.size() && c < grid.text[r].size()) cell.code = static_cast<std::uint8_t>(grid.text[r][c]);
  if (r < grid.colors.size() && c < grid.colors[r].size()) {
    const char key = grid.colors[r][c];
    const auto found = grid.legend.find(key);
    // The legend is asked first, so a test may give the blank an attribute of its own; the default
    // applies only when it has none.
    if (found == grid.legend.end() && key == ' ') {
      cell.attribute = grid.defaultAttribute;
    } else if (found == grid.legend.end()) {
      problems +=
          "  colour legend has no '" + std::string(1, key) + "' (column " + std::to_string(column) + ")\n";
    } else {
      cell.attribute = found->second;
    }
  }
  return cell;
}

std::string DescribeCell(const Cell& cell) { return Hex(cell.code) + "/" + Hex(cell.attribute); }

std::string RowDifference(const TextScreen& screen, const GoldenGrid& grid, int row) {
  std::string problems;
  std::string expectedText;
  std::string cells;
  int listed = 0;
  for (int column = 1; column <= kTextColumns; ++column) {
    const Cell expected = ExpectedCell(grid, row, column, problems);
    const Cell actual = screen.At(row, column);
    expectedText += static_cast<char>(expected.code);
    if (expected == actual) continue;
    // Differences past the cap are still counted: 15 of them list 12 cells and then "... 3 more".
    if (listed++ < kMaxCellsListed) {
      cells += "  column " + std::to_string(column) + ": expected " + DescribeCell(expected) + ", got " +
               DescribeCell(actual) + "\n";
    }
  }
  // A missing legend character alone makes the row reported, even when its cells all match.
  if (listed == 0 && problems.empty()) return {};
  if (listed > kMaxCellsListed) cells += "  ... " + std::to_string(listed - kMaxCellsListed) + " more\n";
  return "row " + std::to_string(row) + " (code/attribute):\n  expected |" + Printable(expectedText) +
         "|\n  actual   |" + Printable(RowText(screen, row)) + "|\n" + cells + problems;
}

}  // namespace

std::string GridDifference(const TextScreen& screen, const GoldenGrid& grid) {
  std::string report;
  for (int row = 1; row <= kTextRows; ++row) report += RowDifference(screen, grid, row);
  return report;
}

std::string TextAt(const TextScreen& screen, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(screen.At(row, column + i).code);
  return text;
}

std::string RowText(const TextScreen& screen, int row) { return TextAt(screen, row, 1, kTextColumns); }

std::string RowAttributes(const TextScreen& screen, int row) {
  std::string attributes;
  for (int column = 1; column <= kTextColumns; ++column) attributes += Hex(screen.At(row, column).attribute);
  return attributes;
}

std::string DescribeScreen(const TextScreen& screen) {
  std::string description;
  for (int row = 1; row <= kTextRows; ++row) {
    // One line takes 242 characters: 80 codes, a space, 160 hex digits and the newline.
    description += Printable(RowText(screen, row)) + " " + RowAttributes(screen, row) + "\n";
  }
  return description;
}

}  // namespace platform
