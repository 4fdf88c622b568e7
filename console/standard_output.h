// DOS standard output as the failure report uses it: the console device at the console cursor,
// or plain bytes when standard output is redirected.
#pragma once

#include <string_view>

#include "console/console.h"

namespace console {

void WriteStandardOutput(ConsoleState& console, std::string_view text);
// Carriage return and line feed; on the screen the console cursor follows its line-end rule.
void StandardOutputLineEnd(ConsoleState& console);

}  // namespace console
