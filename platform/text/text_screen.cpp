/*
 * Keeps the cells row by row in one array and raises the version as they or the cursor change.
 * Index checks nothing, so a position must pass Inside or be clamped before it is turned into an
 * offset.
 */
#include "platform/text/text_screen.h"

#include <algorithm>

namespace platform {
namespace {

bool Inside(int row, int column) {
  return row >= 1 && row <= kTextRows && column >= 1 && column <= kTextColumns;
}

std::size_t Index(int row, int column) {
  // Row 2, column 1 gives 80; row 25, column 80 gives 1999, the last cell.
  return static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1));
}

}  // namespace

TextScreen::TextScreen() { cells_.fill(Cell{}); }

Cell TextScreen::At(int row, int column) const {
  return Inside(row, column) ? cells_[Index(row, column)] : Cell{};
}

void TextScreen::Put(int row, int column, Cell cell) {
  if (!Inside(row, column)) return;
  cells_[Index(row, column)] = cell;
  ++version_;
}

void TextScreen::ScrollUp(int top, int bottom, Cell blank) {
  top = std::max(top, 1);
  bottom = std::min(bottom, kTextRows);
  if (top > bottom) return;
  auto first = cells_.begin() + static_cast<std::ptrdiff_t>(Index(top, 1));
  auto last = cells_.begin() + static_cast<std::ptrdiff_t>(Index(bottom, 1));
  // The ranges overlap, which a forward copy allows because the target starts first. With top
  // equal to bottom nothing is copied and the row is only blanked.
  std::copy(first + kTextColumns, last + kTextColumns, first);
  std::fill(last, last + kTextColumns, blank);
  ++version_;
}

void TextScreen::Fill(int top, int left, int bottom, int right, Cell blank) {
  for (int row = std::max(top, 1); row <= std::min(bottom, kTextRows); ++row) {
    for (int column = std::max(left, 1); column <= std::min(right, kTextColumns); ++column) {
      cells_[Index(row, column)] = blank;
    }
  }
  ++version_;
}

void TextScreen::SetCursor(const HardwareCursor& cursor) {
  // An equal cursor leaves the version alone, which spares hosts a redraw.
  if (cursor == cursor_) return;
  cursor_ = cursor;
  ++version_;
}

void TextScreen::MoveCursor(int row, int column) {
  HardwareCursor moved = cursor_;
  moved.row = row;
  moved.column = column;
  SetCursor(moved);
}

}  // namespace platform
