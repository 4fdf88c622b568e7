// Moving the terminal's cursor in as few bytes as it takes: an absolute position (CUP), or a
// step from where the cursor stands (CR, LF, BS, CUU/CUD/CUF/CUB).
#pragma once

#include <string>

namespace platform::terminal {

// Where the terminal's cursor stands; 0 means not known (after a write into the last column
// the cursor may wait to wrap, and terminals differ on what a relative move does then).
struct TerminalPosition {
  int row = 0;
  int column = 0;
  friend bool operator==(const TerminalPosition&, const TerminalPosition&) = default;
};

// The shortest bytes that take the cursor from `from` to row `row`, column `column` (both from
// 1). Relies on raw output: LF moves down without going to column 1.
std::string CursorMove(TerminalPosition from, int row, int column);

}  // namespace platform::terminal
