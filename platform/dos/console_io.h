// DOS standard input and output as a program and the command interpreter see them: the console
// output, and the line read and the line end that depend on whether the streams are redirected.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/console_output.h"

namespace platform::dos {

// How a read of a line ended: with its line end, with Ctrl+C or Ctrl+Break typed at the
// console, or at the end of a redirected input before any character.
enum class LineRead { Line, Break, End };

class ConsoleIo : public ConsoleOutput {
 public:
  // One line, without its line end; typed at the console it is echoed and edited as DOS did.
  virtual LineRead ReadLine(std::string& line) = 0;
  // The end of the interpreter's own lines: DOS's CR LF on the console; a redirected output
  // keeps one form throughout, the program's own.
  virtual std::string_view LineEnd() const = 0;
};

}  // namespace platform::dos
