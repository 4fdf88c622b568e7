// A built-in stand-in for the DOS command interpreter. It is what EXEC starts for any program
// name whose file name is COMMAND.COM, and it runs "/C" command lines: type, echo, dir, cls and
// exit; anything else is "Bad command or file name". An empty command line runs it
// interactively, a prompt and a command per line, until exit; a break abandons the line typed
// and prompts again, as COMMAND.COM's own break handler did. Names are only opened or listed,
// never handed to a shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/files.h"

namespace platform::dos {

// How a read of a line ended: with its line end, with Ctrl+C or Ctrl+Break typed at the
// console, or at the end of a redirected input before any character.
enum class LineRead { Line, Break, End };

// DOS standard input and output as the interpreter sees them.
class ConsoleIo {
 public:
  virtual ~ConsoleIo() = default;
  virtual void Write(std::string_view bytes) = 0;
  // Code page 437 codes shown as their glyphs, control codes included, as a file name is in a
  // listing: nothing in a name acts on the screen.
  virtual void WriteGlyphs(std::string_view codes) = 0;
  // One line, without its line end; typed at the console it is echoed and edited as DOS did.
  virtual LineRead ReadLine(std::string& line) = 0;
  // Clears the screen (cls).
  virtual void ClearScreen() = 0;
  // The end of the interpreter's own lines: DOS's CR LF on the console; a redirected output
  // keeps one form throughout, the program's own.
  virtual std::string_view LineEnd() const = 0;
};

enum class ExecResult { Ran, NotFound, OutOfMemory };

// The value of the first environment entry beginning exactly with "COMSPEC=", or
// "\COMMAND.COM" when there is none.
std::string ComspecFrom(const std::vector<std::string>& environment);

// Whether EXEC of `program` starts the built-in interpreter (its file name is COMMAND.COM).
bool IsBuiltInInterpreter(std::string_view program);

// EXEC of `program` with `commandLine` ("/C command", "/c command" or empty); waits until it
// ends. The interpreter reads files through the same DOS as the program that started it.
ExecResult ExecInterpreter(std::string_view program, std::string_view commandLine, ConsoleIo& io,
                           FileServices& files);

// A copy of the process environment as DOS hands it to a child: "NAME=value" entries.
std::vector<std::string> ProcessEnvironment();

}  // namespace platform::dos
