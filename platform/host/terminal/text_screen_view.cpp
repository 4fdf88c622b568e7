/*
 * Turns the machine's text screen, cursor and mouse pointer into terminal bytes, which it returns
 * and never writes itself. Update compares version counters and draws only after a change, while
 * Resize clears and draws everything. Both go through Draw, which composes a frame for the
 * renderer and prepares the bytes for a sudden end. While the terminal is too small, the notice
 * stands and Update and Final return nothing.
 */
#include "platform/host/terminal/text_screen_view.h"

#include <algorithm>
#include <optional>

#include "platform/host/terminal/cursor_motion.h"

namespace platform::terminal {
namespace {

constexpr const char* kClear = "\x1b[0m\x1b[H\x1b[2J";
// The driver's text pointer: the cell keeps its character, and the colour bits of its
// attribute are flipped by 77h, so foreground and background are inverted (bright and blink
// stay).
constexpr std::uint8_t kPointerMask = 0x77;

// Both count from 1, as the screen's cells do.
struct CellPosition {
  int row;
  int column;
};

// Where the pointer stands while the driver shows it.
std::optional<CellPosition> PointerCell(const MouseDriver& mouse) {
  if (!mouse.PointerVisible()) return {};
  // Mouse positions count from 0 in units finer than a cell: with 8 units to a cell, x = 165 gives
  // 165 / 8 + 1 = 21.
  return CellPosition{mouse.y() / kMouseUnitsPerCell + 1, mouse.x() / kMouseUnitsPerCell + 1};
}

}  // namespace

std::string TooSmallNotice(TerminalSize size) {
  return "The terminal is " + std::to_string(size.columns) + "x" + std::to_string(size.rows) +
         "; make it at least " + std::to_string(kTextColumns) + "x" + std::to_string(kTextRows) +
         " (Ctrl+C leaves).";
}

std::string TextScreenView::Update() {
  if (tooSmall_) return "";
  // Without drawn_, versions that still equal the initial zeros would pass for a screen already
  // drawn.
  if (drawn_ && machine_.screen.version() == screenVersion_ && machine_.mouse.version() == mouseVersion_)
    return "";
  return Draw();
}

std::string TextScreenView::Resize(TerminalSize size) {
  // The clear wipes what the renderer remembers as drawn; without Forget it could leave out cells
  // that are now blank.
  renderer_.Forget();
  tooSmall_ = size.rows < kTextRows || size.columns < kTextColumns;
  if (tooSmall_) {
    // tooSmall_ must be set before this, since CursorBelow reads it and then gives just a line
    // break.
    leaving_ = CursorBelow();
    return kClear + TooSmallNotice(size);
  }
  return kClear + Draw();
}

std::string TextScreenView::Final() {
  if (tooSmall_) return "";
  return renderer_.Render(Compose(Pointer::Left));
}

std::string TextScreenView::CursorAtEnd() const {
  if (tooSmall_) return "\r\n";
  const HardwareCursor& cursor = machine_.screen.cursor();
  // A program may park its cursor off the screen; row 26 becomes 25.
  return CursorMove({}, std::clamp(cursor.row, 1, kTextRows), std::clamp(cursor.column, 1, kTextColumns));
}

std::string TextScreenView::CursorBelow() const {
  if (tooSmall_) return "\r\n";
  return CursorMove({}, kTextRows, 1) + "\r\n";
}

std::string TextScreenView::Draw() {
  screenVersion_ = machine_.screen.version();
  mouseVersion_ = machine_.mouse.version();
  drawn_ = true;
  leaving_.clear();
  // Renewed with every draw, so that the leaving bytes restore the cell under the pointer where it
  // was last drawn.
  if (const std::optional<CellPosition> at = PointerCell(machine_.mouse))
    leaving_ = renderer_.CellAlone(machine_.screen.At(at->row, at->column), at->row, at->column);
  leaving_ += CursorBelow();
  return renderer_.Render(Compose(Pointer::Drawn));
}

Frame TextScreenView::Compose(Pointer pointer) const {
  Frame frame;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column)
      frame.At(row, column) = machine_.screen.At(row, column);
  }
  frame.cursor = machine_.screen.cursor();
  const std::optional<CellPosition> at = PointerCell(machine_.mouse);
  if (pointer == Pointer::Drawn && at) {
    // Only the frame's copy is inverted, so the machine's own cell stays intact: 07h becomes 70h,
    // black on light grey.
    Cell& cell = frame.At(at->row, at->column);
    cell.attribute = static_cast<std::uint8_t>(cell.attribute ^ kPointerMask);
  }
  return frame;
}

}  // namespace platform::terminal
