// Draws the 80x25 text screen on a terminal by sending only what changed since the last
// frame: a cursor move only where the next changed cell is not where the terminal's cursor
// already stands (or a few unchanged cells rewritten when that is shorter), one SGR per colour
// change, glyphs as UTF-8. The PC's hardware cursor becomes the terminal's cursor, shown or
// hidden, an underline in overwrite mode and a block in insert mode.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/host/terminal/colors.h"
#include "platform/host/terminal/cursor_motion.h"
#include "platform/text/text_screen.h"

namespace platform::terminal {

// The screen as the terminal should show it, the mouse pointer already drawn in.
struct Frame {
  std::array<Cell, kTextRows * kTextColumns> cells{};
  HardwareCursor cursor{};

  Cell& At(int row, int column) { return cells[Index(row, column)]; }
  const Cell& At(int row, int column) const { return cells[Index(row, column)]; }
  static std::size_t Index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1));
  }
};

// How a terminal is told the cursor's shape: DECSCUSR (xterm and most others) or the Linux
// console's own "CSI ? n c".
enum class CursorStyle { Decscusr, LinuxConsole };

// The bytes that give the cursor back its shape as the terminal's user had it.
std::string DefaultCursorShape(CursorStyle style);

class FrameRenderer {
 public:
  FrameRenderer(ColorMode colorMode, CursorStyle cursorStyle)
      : colorMode_(colorMode), cursorStyle_(cursorStyle) {}

  // The bytes that turn what the terminal shows into `frame`.
  std::string Render(const Frame& frame);
  // The terminal was cleared or changed behind the renderer's back: the next Render draws all.
  void Forget();
  // One cell drawn from any state of the terminal, changing nothing the renderer knows.
  std::string CellAlone(Cell cell, int row, int column) const;

 private:
  bool Changed(const Frame& frame, int row, int column) const;
  void DrawRow(std::string& out, const Frame& frame, int row);
  void MoveToCell(std::string& out, const Frame& frame, int row, int column);
  bool GapIsCheaper(const Frame& frame, int row, int column, std::size_t moveBytes) const;
  void DrawCell(std::string& out, Cell cell, int row, int column);
  void SetAttribute(std::string& out, std::uint8_t attribute);
  void PlaceCursor(std::string& out, const HardwareCursor& cursor);

  ColorMode colorMode_;
  CursorStyle cursorStyle_;
  std::optional<Frame> shown_;
  TerminalPosition position_;
  std::optional<std::uint8_t> attribute_;
  std::optional<bool> cursorVisible_;
  std::optional<CursorShape> cursorShape_;
};

}  // namespace platform::terminal
