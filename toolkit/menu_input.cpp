// The menu's keyboard and mouse handling. Keys arrive as the console's key texts: one
// character, or character 0 followed by the key's scan code for the cursor block.
#include "toolkit/menu_input.h"

#include <array>
#include <utility>

namespace toolkit {
namespace {

using console::ConsoleState;
using namespace std::string_view_literals;

// In the order the keys are compared.
constexpr std::array<std::pair<std::string_view, MenuKeyAction>, 9> kMenuKeys{{
    {"\0H"sv, MenuKeyAction::Previous},  // Up
    {"\0K"sv, MenuKeyAction::Previous},  // Left
    {"\0P"sv, MenuKeyAction::Next},      // Down
    {"\0M"sv, MenuKeyAction::Next},      // Right
    {"\0G"sv, MenuKeyAction::First},     // Home
    {"\0I"sv, MenuKeyAction::First},     // Page Up
    {"\0O"sv, MenuKeyAction::Last},      // End
    {"\0Q"sv, MenuKeyAction::Last},      // Page Down
    {"\r"sv, MenuKeyAction::Choose},     // Enter
}};

}  // namespace

// The table's texts carry their length, so the leading character 0 counts in the comparison. A key
// that matches no entry, the empty text included, gives None.
MenuKeyAction MenuKeyActionFor(std::string_view key) {
  for (const auto& [text, action] : kMenuKeys) {
    if (key == text) {
      return action;
    }
  }
  return MenuKeyAction::None;
}

// The result may lie one outside the items: with items 1 to 3, Previous on 1 gives 0 and Next on 3
// gives 4.
std::int16_t MenuKeyTarget(MenuKeyAction action, const PickMenu& menu) {
  switch (action) {
    case MenuKeyAction::Previous: return Int16(menu.current - 1);
    case MenuKeyAction::Next: return Int16(menu.current + 1);
    case MenuKeyAction::First: return menu.first;
    case MenuKeyAction::Last: return menu.last;
    case MenuKeyAction::Choose:
    case MenuKeyAction::None: break;
  }
  return menu.current;
}

void MouseTextStatus(ConsoleState& console, std::int16_t& buttons, std::int16_t& column, std::int16_t& row) {
  std::int16_t x = 0;
  std::int16_t y = 0;
  console::MouseStatus(console, buttons, x, y);
  // Whole-number division maps units 0 to 7 to cell 1 and 632 to 639 to cell 80.
  column = Int16(x / 8 + 1);
  row = Int16(y / 8 + 1);
}

void WaitMouseRelease(ConsoleState& console) {
  std::int16_t buttons = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  do {
    console::MouseStatus(console, buttons, x, y);
  } while (buttons != 0);
}

void HandleMenuMouse(ConsoleState& console, PickMenu& menu, std::int16_t& choice, std::int16_t& row,
                     std::int16_t& column) {
  if (!MenuHitTest(menu, choice, row, column)) {
    return;
  }
  // The caller has already seen the button down, so the first pass uses the position handed in,
  // before any new reading.
  std::int16_t buttons = kLeftButton;
  while ((buttons & kLeftButton) != 0) {
    // The hit test must come first because it sets `choice`, which the second condition reads. Off
    // the items `choice` becomes 0 while the highlight stays on the last item passed.
    if (MenuHitTest(menu, choice, row, column) && choice != menu.current) {
      MoveHighlight(console, menu, menu.current, choice);
      menu.current = choice;
    }
    // Reading at the end of the pass means the position that arrives with the release is never
    // tested, so `choice` keeps the value from the reading before it.
    MouseTextStatus(console, buttons, column, row);
  }
}

void HandleMenuKey(ConsoleState& console, PickMenu& menu, const std::string& key, std::int16_t& choice) {
  // Cleared before the early return, so an unknown key cannot leave an older choice standing.
  choice = 0;
  const MenuKeyAction action = MenuKeyActionFor(key);
  if (action == MenuKeyAction::None) {
    return;
  }
  menu.target = MenuKeyTarget(action, menu);
  if (action == MenuKeyAction::Choose) {
    choice = menu.current;
    return;
  }
  // MoveHighlight also corrects `menu.target` when it wraps, so the target may become the current
  // item only after this call.
  MoveHighlight(console, menu, menu.current, menu.target);
  menu.current = menu.target;
}

}  // namespace toolkit
