// Mode 13h's picture as a terminal emulator shows it, for the picture renderer's tests and fuzz
// target: what a cell shows, and what it should show.
#pragma once

#include <array>

#include "platform/host/terminal/picture/picture_layout.h"
#include "platform/host/terminal/picture/picture_renderer.h"
#include "tests/support/e2e/emulated_terminal.h"

namespace e2e {

// The colour pair a cell shows, as the renderer's colour values: palette indexes on 256
// colours, 24-bit RGB otherwise.
inline platform::terminal::picture::CellColors ShownColors(const ScreenCell& cell,
                                                           platform::terminal::ColorMode depth) {
  using platform::terminal::TerminalColor;
  if (depth == platform::terminal::ColorMode::Indexed256) {
    return {static_cast<TerminalColor>(cell.foregroundIndex),
            static_cast<TerminalColor>(cell.backgroundIndex)};
  }
  const auto value = [](Rgb rgb) {
    return TerminalColor{rgb.red} << 16 | TerminalColor{rgb.green} << 8 | rgb.blue;
  };
  return {value(cell.foreground), value(cell.background)};
}

// The colours of the two pixels the cell (row, column) of the picture stands for, counted in
// the picture's own cells.
inline platform::terminal::picture::CellColors PictureCellColors(
    const platform::terminal::picture::PictureLayout& layout,
    const std::array<platform::terminal::TerminalColor, 256>& colors,
    const platform::terminal::picture::PictureBytes& pixels, int row, int column) {
  const int x = platform::terminal::picture::SourceColumn(layout, column);
  const int upper = platform::terminal::picture::SourceRow(layout, 2 * row);
  const int lower = platform::terminal::picture::SourceRow(layout, 2 * row + 1);
  return {colors[pixels[upper * platform::kPictureWidth + x]],
          colors[pixels[lower * platform::kPictureWidth + x]]};
}

}  // namespace e2e
