// The application record: thirteen lines that hold the answers of one role form behind fixed
// labels, written to the role's record file that the role entry opened.
#pragma once

#include <array>
#include <string>

#include "application/answers.h"
#include "application/role.h"
#include "console/console.h"

namespace application {

inline constexpr std::size_t kRecordLines = 13;

// The line texts in file order, without the quotes and line ends the console adds.
std::array<std::string, kRecordLines> RecordLines(Role role, const Answers& answers);

// Writes the thirteen lines to the open record file, then closes it.
void WriteApplicationRecord(console::ConsoleState& console, Role role, const Answers& answers);

}  // namespace application
