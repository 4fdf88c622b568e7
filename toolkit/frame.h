// Framed windows painted over whatever the text screen shows: a title bar, a filled interior,
// a bottom edge line and a drop shadow, with no side lines or corners. Nothing under a window
// is saved; a screen is rebuilt by its caller.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"

namespace toolkit {

// The colour numbers DrawFrame paints with; the caller sets them before each call.
struct FrameColors {
  std::int16_t borderFore = 0;
  std::int16_t borderBack = 0;
  std::int16_t titleFore = 0;
  std::int16_t titleBack = 0;
  std::int16_t fillFore = 0;
  std::int16_t fillBack = 0;
};

// The shadow's colours: dark grey on black, keeping each cell's character.
inline constexpr std::int16_t kShadowFore = 8;
inline constexpr std::int16_t kShadowBack = 0;
// Character 196, the single horizontal line of the bottom edge.
inline constexpr char kEdgeLine = '\xC4';

// Paints the window with its top-left cell at (row, column). A width below 4 leaves the title
// bar a negative number of blanks, which ends the run with "Illegal function call".
void DrawFrame(console::ConsoleState& console, const FrameColors& colors, std::int16_t row,
               std::int16_t column, std::int16_t width, std::int16_t height, const std::string& title);

// A 16-bit cell number from an arithmetic result (the menu's values are all small).
constexpr std::int16_t Int16(int value) { return static_cast<std::int16_t>(value); }

}  // namespace toolkit
