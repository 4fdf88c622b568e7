// The one pick menu: a framed column of text items, one of them highlighted. The caller fills
// the items and colours, creates the menu, then polls the keyboard and mouse itself and hands
// each key and each left-button press to the handlers, which report a chosen item index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "toolkit/frame.h"

namespace toolkit {

struct CellPosition {
  std::int16_t row = 1;
  std::int16_t column = 1;
};

// Item texts indexed from `first` on; each is shown exactly as stored, blanks included. A menu
// has at least one item.
struct MenuItems {
  std::int16_t first = 1;
  std::vector<std::string> texts;

  std::int16_t last() const { return Int16(first + static_cast<int>(texts.size()) - 1); }
  const std::string& operator[](std::int16_t index) const {
    return texts[static_cast<std::size_t>(index - first)];
  }
};

struct PickMenu {
  MenuItems items;
  std::int16_t first = 1;
  std::int16_t last = 0;
  std::vector<CellPosition> positions;  // positions[i - first] is item i's first cell
  std::int16_t widest = 0;              // every item's hit zone is this wide
  std::int16_t current = 1;             // the highlighted item
  std::int16_t target = 1;              // where a key move goes
  std::int16_t normalFore = 7;
  std::int16_t normalBack = 0;

  const CellPosition& PositionOf(std::int16_t item) const {
    return positions[static_cast<std::size_t>(item - first)];
  }
};

// Sets the menu up from its items with the frame's top-left cell at (row, column), draws
// frame and items and highlights the first item.
void CreatePickMenu(console::ConsoleState& console, PickMenu& menu, const FrameColors& colors,
                    std::int16_t row, std::int16_t column, const std::string& title);

// Draws every item in the normal colours.
void DrawMenuItems(console::ConsoleState& console, const PickMenu& menu);

// Wraps `to` into first..last (written back), then moves the highlight from `from` to it,
// redrawing only those two items. The caller stores the new current item.
void MoveHighlight(console::ConsoleState& console, const PickMenu& menu, std::int16_t from, std::int16_t& to);

// True with `item` set when the cell lies in an item's hit zone (first match in index
// order); false with `item` set to 0.
bool MenuHitTest(const PickMenu& menu, std::int16_t& item, std::int16_t row, std::int16_t column);

}  // namespace toolkit
