#include "platform/host/terminal/text_screen_view.h"

#include <algorithm>

#include "platform/host/terminal/cursor_motion.h"

namespace platform::terminal {
namespace {

constexpr const char* kClear = "\x1b[0m\x1b[H\x1b[2J";
// The driver's text pointer: the cell keeps its character, and the colour bits of its
// attribute are flipped by 77h, so foreground and background are inverted (bright and blink
// stay).
constexpr std::uint8_t kPointerMask = 0x77;

}  // namespace

std::string TextScreenView::Update() {
  if (tooSmall_) return "";
  if (drawn_ && machine_.screen.version() == screenVersion_ && machine_.mouse.version() == mouseVersion_)
    return "";
  return Draw();
}

std::string TextScreenView::Resize(TerminalSize size) {
  renderer_.Forget();
  tooSmall_ = size.rows < kTextRows || size.columns < kTextColumns;
  if (tooSmall_) return std::string(kClear) + kTooSmallNotice;
  return kClear + Draw();
}

std::string TextScreenView::CursorAtEnd() const {
  if (tooSmall_) return "\r\n";
  const HardwareCursor& cursor = machine_.screen.cursor();
  return CursorMove({}, std::clamp(cursor.row, 1, kTextRows), std::clamp(cursor.column, 1, kTextColumns));
}

std::string TextScreenView::Draw() {
  screenVersion_ = machine_.screen.version();
  mouseVersion_ = machine_.mouse.version();
  drawn_ = true;
  return renderer_.Render(Compose());
}

Frame TextScreenView::Compose() const {
  Frame frame;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column)
      frame.At(row, column) = machine_.screen.At(row, column);
  }
  frame.cursor = machine_.screen.cursor();
  const MouseDriver& mouse = machine_.mouse;
  if (mouse.PointerVisible()) {
    Cell& pointer = frame.At(mouse.y() / kMouseUnitsPerCell + 1, mouse.x() / kMouseUnitsPerCell + 1);
    pointer.attribute = static_cast<std::uint8_t>(pointer.attribute ^ kPointerMask);
  }
  return frame;
}

}  // namespace platform::terminal
