// Where the 320x200 picture of mode 13h goes on a terminal. A character cell is about twice as
// tall as it is wide, so a cell shows two pixels stacked; a monitor showed 320x200 as 4:3, so
// the picture takes the largest size of that shape that fits, centred, scaled nearest-neighbour.
#pragma once

#include "platform/host/terminal/raw_terminal.h"

namespace platform::terminal::picture {

struct PictureLayout {
  TerminalSize terminal;
  int left = 0;  // first cell of the picture, counted from 0
  int top = 0;
  int columns = 0;  // cells the picture covers; each row of cells shows two pixel rows
  int rows = 0;
  friend bool operator==(const PictureLayout&, const PictureLayout&) = default;
};

// Four times the PC's 200 lines is more than any real terminal shows; the cap keeps a bogus
// reported size from costing more than a few megabytes of cell state.
inline constexpr int kMaxPictureRows = 400;

// The picture at columns : 2 * rows = 4 : 3 (the width rounded to the nearest cell), as large as
// the terminal allows up to kMaxPictureRows, centred. A terminal too small for one row of cells
// gets an empty picture.
PictureLayout FitPicture(TerminalSize terminal);

// The pixel column (0..319) shown by cell column `column` (0..layout.columns-1).
int SourceColumn(const PictureLayout& layout, int column);
// The pixel row (0..199) shown by pixel row `pixelRow` (0..2*layout.rows-1) of the terminal.
int SourceRow(const PictureLayout& layout, int pixelRow);

}  // namespace platform::terminal::picture
