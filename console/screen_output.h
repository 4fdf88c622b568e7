// What the console's own files share: the cursor and viewport as rule values, the line end,
// single glyphs at the cursor, and the hardware cursor kept in step with the console cursor
// where DOS or the user sees it.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "console/screen_rules.h"

namespace console {

Viewport ViewportOf(const ConsoleState& console);
CellPosition CursorOf(const ConsoleState& console);
void SetCursor(ConsoleState& console, CellPosition cursor);

std::uint8_t CurrentAttribute(const ConsoleState& console);
// A cell written in the current colours; the cursor does not move.
void PutCell(ConsoleState& console, CellPosition cell, std::uint8_t code);

void LineEnd(ConsoleState& console);
// A glyph at the cursor, a line end first from the row-full column 81.
void PutGlyph(ConsoleState& console, std::uint8_t code);

// The hardware cursor moved to the console cursor (column 80 in the row-full state) and back.
void PlaceHardwareCursor(ConsoleState& console);
void TakeHardwareCursorPosition(ConsoleState& console);
void HideHardwareCursor(ConsoleState& console);

// One wait for input when a poll found none, counted so that the mouse poll knows of it.
void AwaitIdleInput(ConsoleState& console, platform::Nanoseconds maxWait = platform::kUntilInput);

}  // namespace console
