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

// What a terminal of `size`, too small, shows instead of the screen.
std::string TooSmallNotice(TerminalSize size);

class TextScreenView {
 public:
  TextScreenView(const Machine& machine, ColorMode colorMode, CursorStyle cursorStyle)
      : machine_(machine), renderer_(colorMode, cursorStyle) {}

  // The bytes for what changed on the machine since the last call; empty when nothing did.
  std::string Update();
  // The terminal is now `size`: clears it and draws everything, or the notice when too small.
  std::string Resize(TerminalSize size);
  // The notice shows: nothing of the screen can be seen.
  bool tooSmall() const { return tooSmall_; }
  // The last bytes of the run: what changed, with the mouse pointer's cell drawn back as the
  // cell under it.
  std::string Final();
  // Puts the terminal's cursor at the program's own end: at the hardware cursor's cell, or
  // below the notice.
  std::string CursorAtEnd() const;
  // Puts the terminal's cursor on the line below the screen (or the notice), where a shell
  // prompt goes on after a run ended from outside.
  std::string CursorBelow() const;
  // What to draw if the run is left from outside before the next Update: the pointer's cell
  // drawn back as the cell under it, then CursorBelow.
  const std::string& LeavingBytes() const { return leaving_; }

 private:
  enum class Pointer { Drawn, Left };
  Frame Compose(Pointer pointer) const;
  std::string Draw();

  const Machine& machine_;
  FrameRenderer renderer_;
  bool tooSmall_ = false;
  bool drawn_ = false;
  std::uint64_t screenVersion_ = 0;
  std::uint64_t mouseVersion_ = 0;
  std::string leaving_ = CursorBelow();
};

}  // namespace platform::terminal
