// Turns a drawn 80x25 screen into the bytes of an ANSI screen file that the DOS console
// device (with its ANSI driver) types back into exactly those cells. Only what that driver
// understood is used: SGR 0, 1, 5, 30-37 and 40-47, cursor position, cursor forward, erase
// display. The file never writes row 25, column 80 (the teletype would scroll the screen),
// and every row starts with a cursor position, so viewers that wrap late agree with DOS.
#pragma once

#include <optional>
#include <string>

#include "platform/text/text_screen.h"

namespace kitgen {

struct ScreenEnd {
  int row = 24;  // where the cursor is left; never row 25, where a line end would scroll
  int column = 1;
};

// The blank the file starts from: the erase-display fill after SGR 0.
inline constexpr platform::Cell kClearCell{32, 0x07};

// Returns the bytes, or nothing with the reason in `error` (a control code drawn as a glyph,
// a drawn cell at row 25, column 80, or an end position on row 25).
std::optional<std::string> EncodeAnsi(const platform::TextScreen& art, ScreenEnd end, std::string& error);

}  // namespace kitgen
