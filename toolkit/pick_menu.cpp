// Creating and drawing the pick menu. Every drawing routine hides the pointer first and shows
// it last; the driver's counter nests, so the pointer stays hidden until the outermost show.
#include "toolkit/pick_menu.h"

#include <algorithm>

namespace toolkit {
namespace {

using console::ConsoleState;

// The text goes out in whatever colours the console holds, and the pointer is left alone, so the
// caller sets the colours and hides the pointer first. The item must have a position, which
// LayOutItems gives it.
void DrawItem(ConsoleState& console, const PickMenu& menu, std::int16_t item) {
  const CellPosition& at = menu.PositionOf(item);
  console::MoveCursor(console, at.row, at.column);
  console::WriteLine(console, menu.items[item]);
}

// Items stand one per row below the frame's title row, one column in from its left edge.
void LayOutItems(PickMenu& menu, std::int16_t row, std::int16_t column) {
  menu.first = menu.items.first;
  menu.last = menu.items.last();
  // Positions are appended below, so those of an earlier creation have to go first, or item
  // `first` would still be found at its old cell.
  menu.positions.clear();
  menu.widest = 0;
  int k = 1;
  for (const std::string& text : menu.items.texts) {
    menu.positions.push_back({Int16(row + k), Int16(column + 1)});
    menu.widest = std::max(menu.widest, Int16(static_cast<int>(text.size())));
    ++k;
  }
}

}  // namespace

void CreatePickMenu(ConsoleState& console, PickMenu& menu, const FrameColors& colors, std::int16_t row,
                    std::int16_t column, const std::string& title) {
  LayOutItems(menu, row, column);
  console::MouseHide(console);
  const int count = menu.last - menu.first + 1;
  // Two more columns and rows make room for the border: three items of 19 characters get a frame
  // 21 by 5.
  DrawFrame(console, colors, row, column, Int16(menu.widest + 2), Int16(count + 2), title);
  DrawMenuItems(console, menu);
  std::int16_t first = menu.first;
  // All items now stand in normal colours, so moving from the last to the first only has to
  // reverse the first. A local copy is passed because the parameter is written back and may not
  // alias the menu.
  MoveHighlight(console, menu, menu.last, first);
  menu.current = menu.first;
  menu.target = menu.first;
  console::MouseShow(console);
}

void DrawMenuItems(ConsoleState& console, const PickMenu& menu) {
  console::SetColors(console, menu.normalFore, menu.normalBack);
  console::MouseHide(console);
  for (std::int16_t i = menu.first; i <= menu.last; ++i) {
    DrawItem(console, menu, i);
  }
  console::MouseShow(console);
}

void MoveHighlight(ConsoleState& console, const PickMenu& menu, std::int16_t from, std::int16_t& to) {
  // Any overshoot lands on the opposite end and is not carried over: with items 1 to 3, both 4 and
  // 6 become 1, and 0 becomes 3.
  if (to > menu.last) {
    to = menu.first;
  }
  if (to < menu.first) {
    to = menu.last;
  }
  if (from == to) {
    return;
  }
  console::MouseHide(console);
  console::SetColors(console, menu.normalFore, menu.normalBack);
  DrawItem(console, menu, from);
  // The highlight is the normal pair with foreground and background exchanged.
  console::SetColors(console, menu.normalBack, menu.normalFore);
  DrawItem(console, menu, to);
  console::SetColors(console, menu.normalFore, menu.normalBack);
  console::MouseShow(console);
}

bool MenuHitTest(const PickMenu& menu, std::int16_t& item, std::int16_t row, std::int16_t column) {
  for (std::int16_t i = menu.first; i <= menu.last; ++i) {
    const CellPosition& at = menu.PositionOf(i);
    if (row == at.row && at.column <= column && column <= at.column + menu.widest - 1) {
      item = i;
      return true;
    }
  }
  item = 0;
  return false;
}

}  // namespace toolkit
