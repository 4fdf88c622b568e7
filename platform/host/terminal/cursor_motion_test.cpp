/*
 * Tests CursorMove twice over: first for the exact bytes it picks, then by feeding its moves to an
 * emulated terminal and reading where the cursor ends. The second test accepts any bytes that
 * arrive, so only the first pins down the shortest form.
 */
#include "platform/host/terminal/cursor_motion.h"

#include <gtest/gtest.h>

#include "tests/support/e2e/emulated_terminal.h"

namespace platform::terminal {
namespace {

struct Case {
  TerminalPosition from;
  int row;
  int column;
  const char* bytes;
};

// With the column unknown, a carriage return makes it known again: from row 7 to column 3,
// "\r\x1b[2C" takes 5 bytes where the absolute "\x1b[7;3H" takes 6.
TEST(CursorMotion, TheShortestWayThere) {
  for (const Case& c : {
           // clang-format off
           Case{{0, 0}, 1, 1, "\x1b[H"},       Case{{0, 0}, 7, 1, "\x1b[7H"},
           Case{{0, 0}, 7, 30, "\x1b[7;30H"},  Case{{7, 30}, 7, 30, ""},
           Case{{7, 30}, 7, 1, "\r"},          Case{{7, 30}, 8, 1, "\r\n"},
           Case{{7, 30}, 8, 30, "\n"},         Case{{7, 30}, 7, 29, "\b"},
           Case{{7, 30}, 7, 35, "\x1b[5C"},    Case{{7, 30}, 7, 2, "\r\x1b[C"},
           Case{{7, 30}, 5, 30, "\x1b[2A"},    Case{{7, 0}, 7, 3, "\r\x1b[2C"},
           Case{{7, 0}, 8, 1, "\r\n"},         Case{{7, 0}, 20, 50, "\x1b[20;50H"},
           // clang-format on
       }) {
    EXPECT_EQ(CursorMove(c.from, c.row, c.column), c.bytes)
        << c.from.row << "," << c.from.column << " -> " << c.row << "," << c.column;
  }
}

// Whatever way is chosen, a terminal's cursor ends on the target, also from a pending wrap.
TEST(CursorMotion, EveryMoveArrivesOnATerminal) {
  for (int fromRow : {1, 12, 25}) {
    for (int fromColumn : {1, 2, 40, 80}) {
      for (int row : {1, 2, 13, 25}) {
        for (int column : {1, 3, 41, 80}) {
          // A new terminal for each pair keeps a pending wrap from one move out of the next.
          e2e::EmulatedTerminal terminal(25, 80);
          terminal.Feed("\x1b[" + std::to_string(fromRow) + ";" + std::to_string(fromColumn) + "Hx");
          // The x printed above moves the cursor one column on. In column 80 it leaves the wrap
          // pending instead, which is passed as column 0, not known.
          const TerminalPosition from{fromRow, fromColumn == 80 ? 0 : fromColumn + 1};
          terminal.Feed(CursorMove(from, row, column));
          ASSERT_EQ(terminal.cursorRow(), row)
              << fromRow << "," << fromColumn << " -> " << row << "," << column;
          ASSERT_EQ(terminal.cursorColumn(), column)
              << fromRow << "," << fromColumn << " -> " << row << "," << column;
        }
      }
    }
  }
}

}  // namespace
}  // namespace platform::terminal
