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

#include "platform/dos/console_io.h"
#include "platform/dos/files.h"

namespace platform::dos {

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
