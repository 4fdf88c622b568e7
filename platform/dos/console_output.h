// Where DOS standard output shows while it is the console: the console device on the text
// screen, or whatever a host puts in its place.
#pragma once

#include <string_view>

namespace platform::dos {

class ConsoleOutput {
 public:
  virtual ~ConsoleOutput() = default;
  virtual void Write(std::string_view bytes) = 0;
  // Code page 437 codes shown as their glyphs, control codes included, as a file name is in a
  // listing: no control code or escape sequence is acted on, so nothing in a name acts on the
  // screen.
  virtual void WriteGlyphs(std::string_view codes) = 0;
  // cls: the screen blank, the cursor home.
  virtual void Clear() = 0;
};

}  // namespace platform::dos
