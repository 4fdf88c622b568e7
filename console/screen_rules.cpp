/*
 * Works out colour attributes, the fit of a text on its row, line ends and cursor moves from the
 * values passed in, and keeps no state. The caller applies the returned position or step itself,
 * including the scroll that a line end may ask for.
 */
#include "console/screen_rules.h"

#include <algorithm>

namespace console {
namespace {

bool InsideViewport(int row, Viewport viewport) { return row >= viewport.top && row <= viewport.bottom; }

// From the row-full column 81 as from column 80; where it cannot go on, the cursor stays as it was.
CellPosition MovedRight(CellPosition cursor, Viewport viewport) {
  if (cursor.column < kLastColumn) return {cursor.row, cursor.column + 1};
  if (InsideViewport(cursor.row, viewport) && cursor.row < viewport.bottom) return {cursor.row + 1, 1};
  return cursor;
}

CellPosition MovedLeft(CellPosition cursor, Viewport viewport) {
  if (cursor.column > 1) return {cursor.row, cursor.column - 1};
  if (InsideViewport(cursor.row, viewport) && cursor.row > viewport.top) return {cursor.row - 1, kLastColumn};
  return cursor;
}

}  // namespace

std::uint8_t Attribute(int foreground, int background) {
  // Foreground 20 on background 0 gives 4 + 128 = 0x84. The background is cut to three bits
  // because the fourth would fall on the blink bit.
  const int blink = foreground >= 16 ? 128 : 0;
  return static_cast<std::uint8_t>((background & 7) * 16 + (foreground & 15) + blink);
}

bool NeedsLineEndBefore(std::size_t length, int column) {
  // Column 75 leaves 81 - 75 = 6 cells, so six characters fit and seven do not. The column must
  // not exceed 81, or the negative difference would turn into a huge unsigned number.
  return column != 1 && length > static_cast<std::size_t>(kRowFullColumn - column);
}

bool WritesInOnePass(std::string_view text, int column) {
  if (text.size() > static_cast<std::size_t>(kRowFullColumn - column)) return false;
  // Without the cast, codes from 128 up would be negative where char is signed and would count as
  // below 32.
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<std::uint8_t>(c) < 32; });
}

LineEndStep LineEndFrom(int row, Viewport viewport) {
  // Without this, row 25 under a viewport ending at row 24 would lead to row 26, off the screen.
  const int from = row == kLastRow ? viewport.bottom : row;
  if (from == viewport.bottom) return {viewport.bottom, true};
  return {from + 1, false};
}

ControlCode ControlCodeOf(std::uint8_t code) {
  switch (code) {
    case 7: return ControlCode::Beep;
    case 9: return ControlCode::Tab;
    case 10:
    case 13: return ControlCode::LineEnd;
    case 11: return ControlCode::Home;
    case 12: return ControlCode::Clear;
    case 28: return ControlCode::Right;
    case 29: return ControlCode::Left;
    case 30: return ControlCode::Up;
    case 31: return ControlCode::Down;
    default: return ControlCode::None;
  }
}

CellPosition MovedCursor(ControlCode code, CellPosition cursor, Viewport viewport) {
  // Only the left move starts from the clipped column, so 81 leads to 79. The others get the
  // cursor itself, so that a refused move keeps column 81.
  const CellPosition visible{cursor.row, std::min(cursor.column, kLastColumn)};
  const bool inside = InsideViewport(cursor.row, viewport);
  switch (code) {
    case ControlCode::Home: return {viewport.top, 1};
    case ControlCode::Right: return MovedRight(cursor, viewport);
    case ControlCode::Left: return MovedLeft(visible, viewport);
    case ControlCode::Up:
      return inside && cursor.row > viewport.top ? CellPosition{cursor.row - 1, cursor.column} : cursor;
    case ControlCode::Down:
      return inside && cursor.row < viewport.bottom ? CellPosition{cursor.row + 1, cursor.column} : cursor;
    default: return cursor;
  }
}

// From column 10, (10 - 1) % 8 is 1, which leaves 7 blanks up to column 17.
int TabBlanks(int column) { return 8 - (column - 1) % 8; }

}  // namespace console
