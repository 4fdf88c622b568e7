// DOS's buffered keyboard input (interrupt 21h, function 0Ah), which a read of standard input
// from the console went through: what each key does to the line being typed and what DOS
// echoed for it. Enter ends the line; Backspace erases the last character; Escape writes "\"
// and starts a fresh line below, leaving what was shown; Ctrl+C and Ctrl+Break are the break;
// any other control character is kept and shown as ^X; a key without a character does
// nothing; a full line (`lineBytes`) takes no more and beeps.
#pragma once

#include <cstddef>
#include <string>

#include "platform/text/pc_keys.h"

namespace platform::dos {

inline constexpr std::size_t kMaxInputLine = 127;  // the 128-byte buffer less its carriage return

enum class LineState { Typing, Entered, Broken };

struct InputStep {
  LineState state = LineState::Typing;
  std::string echo;  // the bytes DOS wrote to the console for the key
};

// What `key` does to `line`, which holds what was typed so far.
InputStep TakeInputKey(std::string& line, KeyCode key, std::size_t lineBytes = kMaxInputLine);

}  // namespace platform::dos
