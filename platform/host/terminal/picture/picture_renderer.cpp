/*
 * Turns a picture of palette indices into the terminal bytes that update what is already shown.
 * RenderPicture starts afresh if the screen, size or depth is not the remembered one, maps the DAC
 * to terminal colours, then goes through the rows of cells. DrawnPicture carries the cells, pen
 * and cursor between calls, so the bytes must reach the terminal complete and in order, or the
 * record no longer matches the screen.
 */
#include "platform/host/terminal/picture/picture_renderer.h"

#include "platform/host/terminal/control_sequences.h"

namespace platform::terminal::picture {
namespace {

constexpr std::string_view kUpperHalfBlock = "\xE2\x96\x80";  // U+2580

void AppendNumber(std::string& out, int value) { terminal::AppendNumber(out, static_cast<unsigned>(value)); }

TerminalColor Black(ColorMode depth) { return TerminalColorOf({}, depth); }

// The cells start as kUnknownColor pairs, which differ from the colours to be drawn, so the next
// pass sends each of them. The source tables are worked out once per layout, leaving only lookups
// for each frame.
void PrepareLayout(DrawnPicture& drawn, TerminalSize size, ColorMode depth) {
  drawn.layout = FitPicture(size);
  drawn.depth = depth;
  drawn.cells.assign(static_cast<std::size_t>(drawn.layout.columns * drawn.layout.rows), {});
  drawn.sourceColumns.resize(static_cast<std::size_t>(drawn.layout.columns));
  for (int c = 0; c < drawn.layout.columns; ++c) {
    drawn.sourceColumns[c] = SourceColumn(drawn.layout, c);
  }
  drawn.sourceRows.resize(static_cast<std::size_t>(2 * drawn.layout.rows));
  for (int r = 0; r < 2 * drawn.layout.rows; ++r) drawn.sourceRows[r] = SourceRow(drawn.layout, r);
}

// Clears the screen to black (the margins around the picture) and forgets every cell.
void StartFullRedraw(DrawnPicture& drawn, TerminalSize size, ColorMode depth, std::string& out) {
  PrepareLayout(drawn, size, depth);
  // The background is set before the erase because terminals with background colour erase fill the
  // cleared cells with the colour in force.
  out += "\x1b[0;";
  AppendColorParameters(out, Black(depth), depth, Layer::Background);
  out += "m\x1b[2J";
  // The reset left the terminal's default foreground, whose colour is not known here, so the first
  // cell must send its own.
  drawn.pen = {kUnknownColor, Black(depth)};
  // Erasing does not move the cursor, so its place is still unknown and the first move must be
  // absolute.
  drawn.cursor.reset();
  drawn.screenKnown = true;
}

bool NeedsFullRedraw(const DrawnPicture& drawn, TerminalSize size, ColorMode depth) {
  return !drawn.screenKnown || drawn.layout.terminal != size || drawn.depth != depth;
}

// A forward move on the same row is shorter than an absolute one.
void MoveCursor(DrawnPicture& drawn, CursorPosition to, std::string& out) {
  // An empty cursor equals no position, so an unknown one leads to a move.
  if (drawn.cursor == to) return;
  out += "\x1b[";
  if (drawn.cursor && drawn.cursor->row == to.row && drawn.cursor->column < to.column) {
    // A count of 1 is the default and is left out: column 5 to 6 sends ESC[C, 5 to 9 sends ESC[4C.
    if (to.column - drawn.cursor->column > 1) AppendNumber(out, to.column - drawn.cursor->column);
    out += 'C';
  } else {
    AppendNumber(out, to.row + 1);
    // Terminal positions count from 1 and a missing column means the first, so row 0, column 0 is
    // ESC[1H.
    if (to.column > 0) {
      out += ';';
      AppendNumber(out, to.column + 1);
    }
    out += 'H';
  }
  drawn.cursor = to;
}

// Sends just the half of the pair that differs from the pen, or both in a single SGR.
void SetPen(DrawnPicture& drawn, CellColors colors, std::string& out) {
  const bool foreground = drawn.pen.upper != colors.upper;
  const bool background = drawn.pen.lower != colors.lower;
  if (!foreground && !background) return;
  out += "\x1b[";
  if (foreground) AppendColorParameters(out, colors.upper, drawn.depth, Layer::Foreground);
  if (foreground && background) out += ';';
  if (background) AppendColorParameters(out, colors.lower, drawn.depth, Layer::Background);
  out += 'm';
  drawn.pen = colors;
}

// After the last column the terminal waits to wrap, so where the cursor is is not relied on.
void DrawCell(DrawnPicture& drawn, CursorPosition at, CellColors colors, std::string& out) {
  MoveCursor(drawn, at, out);
  SetPen(drawn, colors, out);
  out += kUpperHalfBlock;
  if (at.column + 1 < drawn.layout.terminal.columns) {
    drawn.cursor = CursorPosition{at.row, at.column + 1};
  } else {
    drawn.cursor.reset();
  }
}

void RenderRow(const PictureBytes& picture, const std::array<TerminalColor, 256>& colors, int row,
               DrawnPicture& drawn, std::string& out) {
  const PictureLayout& layout = drawn.layout;
  const std::uint8_t* upper = picture.data() + drawn.sourceRows[2 * row] * kPictureWidth;
  const std::uint8_t* lower = picture.data() + drawn.sourceRows[2 * row + 1] * kPictureWidth;
  CellColors* cells = drawn.cells.data() + row * layout.columns;
  for (int c = 0; c < layout.columns; ++c) {
    const int x = drawn.sourceColumns[c];
    const CellColors now{colors[upper[x]], colors[lower[x]]};
    // Terminal colours are compared, not palette indices, so a DAC change redraws the cells it
    // affects while two indices of equal colour count as the same.
    if (now == cells[c]) continue;
    DrawCell(drawn, {layout.top + row, layout.left + c}, now, out);
    cells[c] = now;
  }
}

}  // namespace

void RenderPicture(const PictureBytes& picture, const DacColors& dac, TerminalSize size, ColorMode depth,
                   DrawnPicture& drawn, std::string& out) {
  // Must come first: it sizes the cells and source tables that RenderRow reads.
  if (NeedsFullRedraw(drawn, size, depth)) StartFullRedraw(drawn, size, depth, out);
  const std::array<TerminalColor, 256>& colors = drawn.palette.Map(dac, depth);
  for (int row = 0; row < drawn.layout.rows; ++row) RenderRow(picture, colors, row, drawn, out);
}

void ForgetDrawnPicture(DrawnPicture& drawn) { drawn.screenKnown = false; }

void EnterPictureScreen(DrawnPicture& drawn, std::string& out) {
  out += kEnterPictureScreen;
  ForgetDrawnPicture(drawn);
}

void LeavePictureScreen(DrawnPicture& drawn, std::string& out) {
  out += kLeavePictureScreen;
  ForgetDrawnPicture(drawn);
}

}  // namespace platform::terminal::picture
