// RunCommand: the runtime's SHELL. The command interpreter named by COMSPEC runs "/C command"
// on DOS standard output, which starts at the console cursor; where its output ended becomes
// the console cursor. The interpreter's standard input and output are the text screen and the
// keyboard even when the program's own are redirected: the kit's screens are always shown.
#include "console/console.h"
#include "console/screen_output.h"
#include "console/string_space.h"
#include "platform/dos/command_interpreter.h"
#include "platform/dos/standard_io.h"

namespace console {
namespace {

constexpr std::size_t kMaxCommandLength = 124;

}  // namespace

void RunCommand(ConsoleState& console, const std::string& command, Where where) {
  if (command.size() > kMaxCommandLength) Fail(console, "Illegal function call", where);
  const std::string commandLine =
      WithStringSpace(console, where, [&] { return command.empty() ? std::string() : "/C " + command; });
  // In the row-full state the visible cursor, and so DOS's output, stands in column 80.
  PlaceHardwareCursor(console);
  console.host.Present();
  platform::dos::StandardIo io(console.machine, console.host, console.device);
  const platform::dos::ExecResult result = platform::dos::ExecInterpreter(
      platform::dos::ComspecFrom(console.environment), commandLine, io, console.files);
  if (result == platform::dos::ExecResult::OutOfMemory) Fail(console, "Out of memory", where);
  if (result == platform::dos::ExecResult::NotFound) {
    console.endLines.failure = "cannot run " + platform::dos::ComspecFrom(console.environment) +
                               ": the one command interpreter is the built-in COMMAND.COM";
    Fail(console, "Illegal function call", where);
  }
  TakeHardwareCursorPosition(console);
  if (console.cursorRow > console.viewportBottom) LineEnd(console);
}

}  // namespace console
