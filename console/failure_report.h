// The failure report's parts that the answer reader shares and that tests check.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace console {

// A stable code for a call site, "HHHH:HHHH": a hash of the source file's name and the line.
std::string AddressCode(const Where& where);

// "<message> in module QORVAPP  at address HHHH:HHHH"
std::string FailureLine(std::string_view message, const Where& where);

// The end of the report after its message line, also the end after Ctrl+C or Ctrl+Break: files
// closed, unless standard input or output is redirected "Hit any key to return to system" and a
// key wait, exit code 0.
[[noreturn]] void EndRunAfterReport(ConsoleState& console);

}  // namespace console
