// What a terminal says of the pictures it can show, asked once at the start: its device
// attributes (4 is sixel), its sixel colour registers and largest image (xterm's graphics
// attributes), whether it speaks the kitty graphics protocol, and its cell and text area in
// pixels. The device attributes are asked last; every terminal answers them, in order, so their
// answer says that every other answer has come. No I/O: the reader takes the answers out of what
// the terminal sent and leaves the rest (keys typed meanwhile) for the keyboard.
#pragma once

#include <string>
#include <string_view>

#include "platform/host/terminal/raw_terminal.h"

namespace platform::terminal::picture {

struct TerminalAnswers {
  bool complete = false;  // the device attributes came
  bool sixel = false;
  bool kitty = false;
  int colorRegisters = 0;  // 0 when not said, as every size below
  PixelSize sixelLimit;
  PixelSize cell;
  PixelSize textArea;
  friend bool operator==(const TerminalAnswers&, const TerminalAnswers&) = default;
};

// The questions, in the order they are asked. The kitty query transmits a 1x1 image that is
// never stored (a=q), and with it nothing is shown when the terminal does not know it.
inline constexpr std::string_view kKittyQuestion = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
inline constexpr std::string_view kPixelQuestions =
    "\x1b[?1;1;0S"  // the number of colour registers
    "\x1b[?2;1;0S"  // the largest sixel image
    "\x1b[14t"      // the text area in pixels
    "\x1b[16t";     // a cell in pixels
inline constexpr std::string_view kAttributesQuestion = "\x1b[c";

// Reads the answers out of the bytes a terminal sends, however they are split.
class AnswerReader {
 public:
  // Takes the answers out of `bytes` into `answers`; what is no answer is appended to `typed`.
  void Feed(std::string_view bytes, TerminalAnswers& answers, std::string& typed);
  // The bytes of an answer cut off when the wait ended; they go to the keyboard, whose decoder
  // drops what is an answer.
  std::string TakeRest();

 private:
  std::string pending_;
};

}  // namespace platform::terminal::picture
