// Mode 13h on a terminal: pictures, DAC colours, terminal sizes and colour depths from the
// input, drawn by the changed-cells picture renderer into a terminal emulator. After every draw
// each cell of the picture must show the upper half block in the colours of its two pixels.
//
// The input: operations of a byte each with their operands:
//   0 h l n v   n pixels from offset (h * 256 + l) * 4 on become v
//   1 i r g b   DAC entry i becomes (r, g, b), each of 6 bits
//   2           draw what changed
//   3 r c       the terminal becomes 1 + r % 60 rows by 1 + c % 200 columns, then a draw
//   4           the other colour depth
//   5           the terminal was written behind the renderer's back
//   6 h l n ... the next n bytes as pixels from offset (h * 256 + l) * 4 on
//   7 v         a frame of one colour
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/operands.h"
#include "platform/host/terminal/picture/picture_layout.h"
#include "platform/host/terminal/picture/picture_renderer.h"
#include "tests/support/e2e/emulated_terminal.h"
#include "tests/support/e2e/picture_cells.h"

namespace {

using platform::terminal::ColorMode;
using platform::terminal::TerminalSize;
using platform::terminal::picture::CellColors;

void Check(bool holds) {
  if (!holds) std::abort();
}

struct Picture {
  platform::terminal::picture::PictureBytes pixels{};
  platform::terminal::picture::DacColors dac{};
};

CellColors Shown(const e2e::EmulatedTerminal& terminal, int row, int column, ColorMode depth) {
  const e2e::ScreenCell cell = terminal.CellAt(row + 1, column + 1);
  Check(cell.glyph == U'\u2580');
  return e2e::ShownColors(cell, depth);
}

void CheckShows(const e2e::EmulatedTerminal& terminal, const Picture& picture, TerminalSize size,
                ColorMode depth) {
  const platform::terminal::picture::PictureLayout layout = platform::terminal::picture::FitPicture(size);
  platform::terminal::picture::TerminalPalette palette;
  const auto& colors = palette.Map(picture.dac, depth);
  for (int row = 0; row < layout.rows; ++row) {
    for (int column = 0; column < layout.columns; ++column) {
      Check(Shown(terminal, layout.top + row, layout.left + column, depth) ==
            e2e::PictureCellColors(layout, colors, picture.pixels, row, column));
    }
  }
}

std::size_t Offset(fuzz::Operands& in) {
  const int high = in.Next();
  return static_cast<std::size_t>((high * 256 + in.Next()) * 4) % platform::kPictureBytes;
}

void FillRun(Picture& picture, fuzz::Operands& in) {
  const std::size_t from = Offset(in);
  const std::size_t count = static_cast<std::size_t>(in.Next());
  const auto value = static_cast<std::uint8_t>(in.Next());
  std::fill_n(picture.pixels.begin() + from, std::min(count, picture.pixels.size() - from), value);
}

void CopyRun(Picture& picture, fuzz::Operands& in) {
  std::size_t at = Offset(in);
  for (int count = in.Next(); count > 0 && at < picture.pixels.size(); --count)
    picture.pixels[at++] = static_cast<std::uint8_t>(in.Next());
}

void SetDac(Picture& picture, fuzz::Operands& in) {
  platform::DacColor& color = picture.dac[static_cast<std::size_t>(in.Next())];
  color.red = static_cast<std::uint8_t>(in.Next() & 63);
  color.green = static_cast<std::uint8_t>(in.Next() & 63);
  color.blue = static_cast<std::uint8_t>(in.Next() & 63);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Operands in(data, size);
  Picture picture;
  TerminalSize shape{25, 80};
  ColorMode depth = ColorMode::TrueColor;
  e2e::EmulatedTerminal terminal(shape.rows, shape.columns);
  platform::terminal::picture::DrawnPicture drawn;
  const auto draw = [&] {
    std::string out;
    platform::terminal::picture::RenderPicture(picture.pixels, picture.dac, shape, depth, drawn, out);
    terminal.Feed(out);
    CheckShows(terminal, picture, shape, depth);
  };
  while (!in.done()) {
    switch (in.Next() % 8) {
      case 0: FillRun(picture, in); break;
      case 1: SetDac(picture, in); break;
      case 2: draw(); break;
      case 3: {
        const int rows = 1 + in.Next() % 60;
        shape = {rows, 1 + in.Next() % 200};
        terminal.Resize(shape.rows, shape.columns);
        draw();  // a host draws at once on a new size: a shrunk terminal has lost cells
        break;
      }
      case 4: depth = depth == ColorMode::TrueColor ? ColorMode::Indexed256 : ColorMode::TrueColor; break;
      case 5:
        platform::terminal::picture::ForgetDrawnPicture(drawn);
        terminal.Feed("\x1b[H\x1b[42mx");
        break;
      case 6: CopyRun(picture, in); break;
      case 7: picture.pixels.fill(static_cast<std::uint8_t>(in.Next())); break;
    }
  }
  draw();
  return 0;
}
