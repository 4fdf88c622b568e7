// The terminal host's text view: cells, the hardware cursor, the mouse pointer and terminal
// sizes from the input, drawn by TextScreenView's changed-cells renderer into a terminal
// emulator. After every draw the emulator must show the machine's screen cell for cell (the
// glyph, and in true colour the colours and blink), the pointer's cell inverted, and the
// cursor where the hardware cursor is; after the last bytes of a run, the pointer's cell as it
// is underneath.
//
// The input: the colour mode, then operations of a byte each with their operands:
//   0 r c n g a  n cells from (r, c) on, row by row, with glyph g and attribute a
//   1 r c f      the hardware cursor to row r % 27, column c % 82 (the edges clamp); f bit 0
//                shows it, bit 1 chooses the insert mode's block
//   2 f x y      the pointer shown (f bit 0) or hidden once more, and moved to x * 3, y
//   3            draw what changed
//   4 r c        the terminal becomes 20 + r % 10 rows by 75 + c % 10 columns
//   5            the run's last bytes, which end it
//   6 t b        rows t..b scroll up by one
//   7 t l b r a  a rectangle filled with blanks of attribute a
#include <vterm.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/operands.h"
#include "platform/host/terminal/colors.h"
#include "platform/host/terminal/text_screen_view.h"
#include "platform/machine.h"
#include "platform/text/cp437.h"
#include "tests/support/e2e/emulated_terminal.h"

namespace {

using platform::kTextColumns;
using platform::kTextRows;
using platform::terminal::ColorMode;
using platform::terminal::TerminalSize;

void Check(bool holds) {
  if (!holds) std::abort();
}

e2e::Rgb Color(int vgaColor) {
  const platform::terminal::Rgb rgb = platform::terminal::VgaColor(vgaColor);
  return {rgb.red, rgb.green, rgb.blue};
}

struct Expected {
  bool pointerDrawn;
  bool colors;
};

void CheckShows(const e2e::EmulatedTerminal& terminal, const platform::Machine& machine, Expected expected) {
  const platform::MouseDriver& mouse = machine.mouse;
  const bool pointer = expected.pointerDrawn && mouse.PointerVisible();
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      platform::Cell cell = machine.screen.At(row, column);
      if (pointer && row == mouse.y() / platform::kMouseUnitsPerCell + 1 &&
          column == mouse.x() / platform::kMouseUnitsPerCell + 1)
        cell.attribute ^= 0x77;
      const e2e::ScreenCell shown = terminal.CellAt(row, column);
      Check(shown.glyph == platform::DisplayedGlyphOf(cell.code));
      if (!expected.colors) continue;
      Check(shown.foreground == Color(cell.attribute & 15));
      Check(shown.background == Color((cell.attribute >> 4) & 7));
      Check(shown.blink == ((cell.attribute & 0x80) != 0));
    }
  }
  const platform::HardwareCursor& cursor = machine.screen.cursor();
  Check(terminal.cursorVisible() == cursor.visible);
  if (!cursor.visible) return;
  Check(terminal.cursorRow() == std::clamp(cursor.row, 1, kTextRows));
  Check(terminal.cursorColumn() == std::clamp(cursor.column, 1, kTextColumns));
  Check(terminal.cursorShape() == (cursor.shape == platform::CursorShape::ThinLine
                                       ? VTERM_PROP_CURSORSHAPE_UNDERLINE
                                       : VTERM_PROP_CURSORSHAPE_BLOCK));
}

void PutRun(platform::TextScreen& screen, fuzz::Operands& in) {
  const int row = in.Next() % kTextRows;
  const int column = in.Next() % kTextColumns;
  const int count = in.Next();
  const platform::Cell cell{static_cast<std::uint8_t>(in.Next()), static_cast<std::uint8_t>(in.Next())};
  for (int i = row * kTextColumns + column; i < std::min(row * kTextColumns + column + count, 2000); ++i)
    screen.Put(i / kTextColumns + 1, i % kTextColumns + 1, cell);
}

void SetCursor(platform::TextScreen& screen, fuzz::Operands& in) {
  const int row = in.Next() % (kTextRows + 2);
  const int column = in.Next() % (kTextColumns + 2);
  const int flags = in.Next();
  screen.SetCursor({row, column,
                    flags & 2 ? platform::CursorShape::LowerHalf : platform::CursorShape::ThinLine,
                    (flags & 1) != 0});
}

void MovePointer(platform::MouseDriver& mouse, fuzz::Operands& in) {
  if (in.Next() & 1) {
    mouse.Show();
  } else {
    mouse.Hide();
  }
  const int x = in.Next() * 3;
  mouse.SetPosition(x, in.Next());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const ColorMode mode = static_cast<ColorMode>(data[0] % 3);
  fuzz::Operands in(data + 1, size - 1);
  platform::Machine machine;
  machine.mouse.Install(3);
  platform::terminal::TextScreenView view(machine, mode, platform::terminal::CursorStyle::Decscusr);
  e2e::EmulatedTerminal terminal(kTextRows, kTextColumns);
  TerminalSize shape{kTextRows, kTextColumns};
  terminal.Feed(view.Resize(shape));
  const auto fits = [&shape] { return shape.rows >= kTextRows && shape.columns >= kTextColumns; };
  const Expected drawn{.pointerDrawn = true, .colors = mode == ColorMode::TrueColor};
  while (!in.done()) {
    switch (in.Next() % 8) {
      case 0: PutRun(machine.screen, in); break;
      case 1: SetCursor(machine.screen, in); break;
      case 2: MovePointer(machine.mouse, in); break;
      case 3:
        terminal.Feed(view.Update());
        if (fits()) CheckShows(terminal, machine, drawn);
        break;
      case 4: {
        const int rows = 20 + in.Next() % 10;
        shape = {rows, 75 + in.Next() % 10};
        terminal.Resize(shape.rows, shape.columns);
        terminal.Feed(view.Resize(shape));
        break;
      }
      case 5:  // nothing is drawn after these
        terminal.Feed(view.Final());
        if (fits()) CheckShows(terminal, machine, {.pointerDrawn = false, .colors = drawn.colors});
        return 0;
      case 6: {
        const int top = 1 + in.Next() % kTextRows;
        machine.screen.ScrollUp(top, 1 + in.Next() % kTextRows, {' ', 7});
        break;
      }
      case 7: {
        const int top = 1 + in.Next() % kTextRows;
        const int left = 1 + in.Next() % kTextColumns;
        const int bottom = 1 + in.Next() % kTextRows;
        const int right = 1 + in.Next() % kTextColumns;
        machine.screen.Fill(top, left, bottom, right, {' ', static_cast<std::uint8_t>(in.Next())});
        break;
      }
    }
  }
  terminal.Feed(view.Update());
  if (fits()) CheckShows(terminal, machine, drawn);
  return 0;
}
