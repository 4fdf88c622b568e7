// The record file's end-of-run side, for the failure report and the ends of the program.
#pragma once

#include "console/console.h"

namespace console {

// Writes out what the buffer holds (applying a pending emptying) and closes the file, as DOS
// closed files at the end of a run; a failure now has no one left to report to. No file open:
// nothing happens.
void CloseRecordFileAtEnd(ConsoleState& console);

}  // namespace console
