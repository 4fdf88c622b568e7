// Working the pick menu: keys and left-button presses that the caller polled are handed in
// here; a chosen item comes back through the caller's `choice` (0 = nothing chosen).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "toolkit/pick_menu.h"

namespace toolkit {

// Bit 0 of the mouse button bits: the left button.
inline constexpr std::int16_t kLeftButton = 1;

// What a key does at the menu, by the key table: the cursor keys step, Home/Page Up and
// End/Page Down jump, Enter chooses, every other key text does nothing.
enum class MenuKeyAction { None, Previous, Next, First, Last, Choose };

// The key text is compared whole: its length and every byte.
MenuKeyAction MenuKeyActionFor(std::string_view key);

// The item a key action aims at, before MoveHighlight wraps it into first..last.
std::int16_t MenuKeyTarget(MenuKeyAction action, const PickMenu& menu);

// The button bits and the text cell under the pointer (8 mouse units per cell).
void MouseTextStatus(console::ConsoleState& console, std::int16_t& buttons, std::int16_t& column,
                     std::int16_t& row);

// Returns once no mouse button is down.
void WaitMouseRelease(console::ConsoleState& console);

// Tracks a left-button press that starts at (row, column): the highlight follows the pointer
// over the items until the button is released; `choice` is the item under the pointer at the
// last reading with the button down, or 0. A press outside the items returns at once.
void HandleMenuMouse(console::ConsoleState& console, PickMenu& menu, std::int16_t& choice, std::int16_t& row,
                     std::int16_t& column);

// Moves the highlight or chooses by the key table; `choice` is the chosen item or 0.
void HandleMenuKey(console::ConsoleState& console, PickMenu& menu, const std::string& key,
                   std::int16_t& choice);

}  // namespace toolkit
