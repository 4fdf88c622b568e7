#include "platform/host/terminal/picture/picture_layout.h"

#include <algorithm>

#include "platform/vga/vga.h"

namespace platform::terminal::picture {

PictureLayout FitPicture(TerminalSize terminal) {
  // The width for h rows is 8h/3 cells rounded, (8h + 1) / 3; it fits while 8h <= 3W + 1.
  const int rows = std::max(0, std::min({terminal.rows, (3 * terminal.columns + 1) / 8, kMaxPictureRows}));
  const int columns = (8 * rows + 1) / 3;
  PictureLayout layout;
  layout.terminal = terminal;
  layout.columns = rows > 0 ? columns : 0;
  layout.rows = rows;
  layout.left = (terminal.columns - layout.columns) / 2;
  layout.top = (terminal.rows - layout.rows) / 2;
  return layout;
}

// Each target pixel takes the source pixel under its centre.
int SourceColumn(const PictureLayout& layout, int column) {
  return (2 * column + 1) * kPictureWidth / (2 * layout.columns);
}

int SourceRow(const PictureLayout& layout, int pixelRow) {
  return (2 * pixelRow + 1) * kPictureHeight / (4 * layout.rows);
}

}  // namespace platform::terminal::picture
