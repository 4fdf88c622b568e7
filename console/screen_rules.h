// The rules of the colour text console that need no screen: the attribute byte of a colour
// pair, the fit check before a text, the line end with its viewport, and the screen control
// codes that the BIOS teletype acted on instead of showing their glyphs.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

inline constexpr int kLastRow = 25;
inline constexpr int kLastColumn = 80;
inline constexpr int kRowFullColumn = 81;  // a glyph went into column 80; the next one wraps

struct CellPosition {
  int row = 1;
  int column = 1;
  friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

struct Viewport {
  int top = 1;
  int bottom = 24;
};

// (background AND 7) * 16 + (foreground AND 15), plus the blink bit for a foreground of 16-31.
std::uint8_t Attribute(int foreground, int background);

// A text longer than the room left on the row starts on the next row, unless the cursor is
// already at column 1.
bool NeedsLineEndBefore(std::size_t length, int column);

// A text that fits on its row and holds no code below 32 goes into the screen in one pass.
bool WritesInOnePass(std::string_view text, int column);

// Where a line end from `row` leaves the cursor, and whether the viewport scrolls up first.
// Row 25 outside the viewport counts as the viewport's bottom row.
struct LineEndStep {
  int row = 1;
  bool scrolls = false;
};
LineEndStep LineEndFrom(int row, Viewport viewport);

enum class ControlCode { None, Beep, Tab, LineEnd, Home, Clear, Right, Left, Up, Down };
ControlCode ControlCodeOf(std::uint8_t code);

// The cursor moves of codes 11 and 28-31; they never scroll. Left and right from column 81
// start where the visible cursor stands, column 80; a move that cannot be made leaves the
// cursor, row-full state included, as it was.
CellPosition MovedCursor(ControlCode code, CellPosition cursor, Viewport viewport);

// Code 9 writes blanks up to the next of columns 9, 17, ..., 81: how many, at least one. From
// column 81 the first blank wraps to column 1, so that is 8 as well.
int TabBlanks(int column);

}  // namespace console
