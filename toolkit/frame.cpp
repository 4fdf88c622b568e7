// DrawFrame paints in a fixed order: bottom edge, title bar, title, interior, shadow. The
// pointer is hidden around it so the mouse driver never draws over half-painted cells.
#include "toolkit/frame.h"

namespace toolkit {
namespace {

using console::ConsoleState;

// `count` copies of `character`; a negative count ends the run with "Illegal function call"
// at `where`, as making such a text did on the PC.
std::string Repeated(ConsoleState& console, int count, char character,
                     console::Where where = console::Where::current()) {
  if (count < 0) {
    console::Fail(console, "Illegal function call", where);
  }
  return std::string(static_cast<std::size_t>(count), character);
}

void DrawBottomEdge(ConsoleState& console, const FrameColors& colors, int row, int column, int width,
                    int height) {
  console::SetColors(console, colors.borderFore, colors.borderBack);
  console::MoveCursor(console, Int16(row + height - 1), Int16(column));
  console::WriteText(console, Repeated(console, width - 2, kEdgeLine));
}

// The title bar spans width-4 cells from column+2; a longer title is cut to fit, then
// centred with both halves rounded down.
void DrawTitle(ConsoleState& console, const FrameColors& colors, int row, int column, int width,
               const std::string& title) {
  std::string shown = title;
  const int bar = width - 4;
  console::SetColors(console, colors.titleFore, colors.titleBack);
  console::MoveCursor(console, Int16(row), Int16(column + 2));
  console::WriteLine(console, Repeated(console, bar, ' '));
  if (bar < static_cast<int>(shown.size())) {
    shown.resize(static_cast<std::size_t>(bar));
  }
  const int length = static_cast<int>(shown.size());
  console::MoveCursor(console, Int16(row), Int16(column + 2 + bar / 2 - length / 2));
  console::WriteLine(console, shown);
}

void DrawInterior(ConsoleState& console, const FrameColors& colors, int row, int column, int width,
                  int height) {
  console::SetColors(console, colors.fillFore, colors.fillBack);
  for (int r = row + 1; r <= row + height - 2; ++r) {
    console::MoveCursor(console, Int16(r), Int16(column + 1));
    console::WriteText(console, Repeated(console, width - 2, ' '));
  }
}

// A shadow cell keeps the character it shows and takes the shadow colours.
void ShadeCell(ConsoleState& console, int row, int column) {
  const std::int16_t code = console::CharAt(console, Int16(row), Int16(column));
  console::MoveCursor(console, Int16(row), Int16(column));
  console::WriteText(console, std::string(1, static_cast<char>(code)));
}

// The column right of the window, then the row below it; cells off the screen are skipped
// and the corner cell is shaded by both passes.
void DrawShadow(ConsoleState& console, int row, int column, int width, int height) {
  console::SetColors(console, kShadowFore, kShadowBack);
  for (int r = row + 1; r <= row + height; ++r) {
    if (r <= platform::kTextRows && column + width <= platform::kTextColumns) {
      ShadeCell(console, r, column + width);
    }
  }
  for (int k = column + 1; k <= column + width; ++k) {
    if (row + height <= platform::kTextRows && k <= platform::kTextColumns) {
      ShadeCell(console, row + height, k);
    }
  }
}

}  // namespace

void DrawFrame(ConsoleState& console, const FrameColors& colors, std::int16_t row, std::int16_t column,
               std::int16_t width, std::int16_t height, const std::string& title) {
  console::MouseHide(console);
  DrawBottomEdge(console, colors, row, column, width, height);
  DrawTitle(console, colors, row, column, width, title);
  DrawInterior(console, colors, row, column, width, height);
  DrawShadow(console, row, column, width, height);
  console::MouseShow(console);
}

}  // namespace toolkit
