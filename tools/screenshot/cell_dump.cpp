/*
 * Turns a text screen into lines of hex cells and reads such text back. Reading splits the text
 * into lines, checks their number, hides the cursor, then fills the screen row by row and finally
 * applies the cursor line if there is one. The first problem stops the reading with a message
 * naming the line, and the partly filled screen is dropped. Rows and columns count from 1 on the
 * screen, while string offsets and the line vector count from 0.
 */
#include "tools/screenshot/cell_dump.h"

#include <cstdio>
#include <vector>

namespace screenshot {
namespace {

// Four digits and a blank per cell, without a blank after the last one: 80 * 5 - 1 = 399.
constexpr std::size_t kCellLineLength = platform::kTextColumns * 5 - 1;

// The returned views point into `text`, which must outlive them. A final line feed adds no empty
// line, but a second one in a row does, and that counts towards the total ParseCells checks.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // Without this break, npos + 1 would wrap to 0, nothing would be removed and the loop would
    // never end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads two[0] and two[1] unchecked, so the caller must pass at least two characters;
// ParseCellLine ensures this by testing the line length first.
std::optional<std::uint8_t> HexByte(std::string_view two) {
  int high = HexDigit(two[0]);
  int low = HexDigit(two[1]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<std::uint8_t>(high * 16 + low);
}

std::string Where(std::size_t line, std::string_view what) {
  return "line " + std::to_string(line + 1) + ": " + std::string(what);
}

bool ParseCellLine(std::string_view line, int row, platform::TextScreen& screen, std::string& error) {
  if (line.size() != kCellLineLength) {
    error = Where(static_cast<std::size_t>(row - 1), "expected 80 cells of four hex digits");
    return false;
  }
  for (int column = 1; column <= platform::kTextColumns; ++column) {
    std::string_view token = line.substr(static_cast<std::size_t>((column - 1) * 5), 5);
    std::optional<std::uint8_t> code = HexByte(token.substr(0, 2));
    std::optional<std::uint8_t> attribute = HexByte(token.substr(2, 2));
    // The last token starts at offset 395 and has only four characters, so the column test must
    // come before token[4] is looked at.
    bool separatorOk = column == platform::kTextColumns || token[4] == ' ';
    if (!code || !attribute || !separatorOk) {
      error = Where(static_cast<std::size_t>(row - 1),
                    "cell " + std::to_string(column) + " is not four hex digits and a blank");
      return false;
    }
    screen.Put(row, column, platform::Cell{*code, *attribute});
  }
  return true;
}

bool ParseCursorLine(std::string_view line, platform::TextScreen& screen, std::string& error) {
  int row = 0;
  int column = 0;
  char shape[8] = {};
  int consumed = 0;
  // sscanf needs a terminated string, which a string_view does not promise.
  std::string copy(line);
  // %5s stores at most five characters and a terminator, which fits shape. %n is not counted in
  // the result, so a full match returns 3.
  bool read = std::sscanf(copy.c_str(), "cursor %d %d %5s%n", &row, &column, shape, &consumed) == 3;
  std::string shapeText = shape;
  // Comparing consumed with the whole length refuses trailing text: for "cursor 1 1 thin x" the
  // scan stops after "thin".
  if (!read || static_cast<std::size_t>(consumed) != copy.size() || row < 1 || row > platform::kTextRows ||
      column < 1 || column > platform::kTextColumns || (shapeText != "thin" && shapeText != "half")) {
    error = Where(platform::kTextRows, "expected \"cursor ROW COLUMN thin|half\"");
    return false;
  }
  platform::CursorShape cursorShape =
      shapeText == "thin" ? platform::CursorShape::ThinLine : platform::CursorShape::LowerHalf;
  screen.SetCursor(platform::HardwareCursor{row, column, cursorShape, true});
  return true;
}

}  // namespace

std::string DumpCells(const platform::TextScreen& screen) {
  std::string out;
  char token[8];
  for (int row = 1; row <= platform::kTextRows; ++row) {
    for (int column = 1; column <= platform::kTextColumns; ++column) {
      platform::Cell cell = screen.At(row, column);
      std::snprintf(token, sizeof token, "%02x%02x", cell.code, cell.attribute);
      out += token;
      out += column == platform::kTextColumns ? '\n' : ' ';
    }
  }
  const platform::HardwareCursor& cursor = screen.cursor();
  if (cursor.visible) {
    out += "cursor " + std::to_string(cursor.row) + " " + std::to_string(cursor.column) +
           (cursor.shape == platform::CursorShape::ThinLine ? " thin\n" : " half\n");
  }
  return out;
}

std::optional<platform::TextScreen> ParseCells(std::string_view text, std::string& error) {
  std::vector<std::string_view> lines = SplitLines(text);
  if (lines.size() < platform::kTextRows || lines.size() > platform::kTextRows + 1) {
    error = "expected 25 lines of cells and an optional cursor line, found " + std::to_string(lines.size()) +
            " lines";
    return std::nullopt;
  }
  platform::TextScreen screen;
  // Hidden first, so that a dump without a cursor line yields an invisible cursor; ParseCursorLine
  // makes it visible again.
  platform::HardwareCursor hidden = screen.cursor();
  hidden.visible = false;
  screen.SetCursor(hidden);
  for (int row = 1; row <= platform::kTextRows; ++row) {
    if (!ParseCellLine(lines[static_cast<std::size_t>(row - 1)], row, screen, error)) {
      return std::nullopt;
    }
  }
  if (lines.size() > platform::kTextRows && !ParseCursorLine(lines.back(), screen, error)) {
    return std::nullopt;
  }
  return screen;
}

}  // namespace screenshot
