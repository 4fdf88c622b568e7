// The machine's 80x25 text screen at the top left of the terminal, as the PC's monitor showed
// it: the cells, the blinking hardware cursor and the mouse driver's pointer, an inverted cell
// as the driver's default text pointer was. A terminal smaller than 80x25 shows a short notice
// instead until it is large enough again.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/terminal/raw_terminal.h"
#include "platform/host/terminal/renderer.h"
#include "platform/machine.h"

namespace platform::terminal {

inline constexpr const char* kTooSmallNotice = "Please make the terminal at least 80x25.";

class TextScreenView {
 public:
  TextScreenView(const Machine& machine, ColorMode colorMode, CursorStyle cursorStyle)
      : machine_(machine), renderer_(colorMode, cursorStyle) {}

  // The bytes for what changed on the machine since the last call; empty when nothing did.
  std::string Update();
  // The terminal is now `size`: clears it and draws everything, or the notice when too small.
  std::string Resize(TerminalSize size);
  // Puts the terminal's cursor at the end: at the hardware cursor's cell, or below the notice.
  std::string CursorAtEnd() const;

 private:
  Frame Compose() const;
  std::string Draw();

  const Machine& machine_;
  FrameRenderer renderer_;
  bool tooSmall_ = false;
  bool drawn_ = false;
  std::uint64_t screenVersion_ = 0;
  std::uint64_t mouseVersion_ = 0;
};

}  // namespace platform::terminal
