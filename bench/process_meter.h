// What a waiting program costs, read from /proc for all its threads: processor time
// (schedstat, in nanoseconds) and wake-ups (voluntary and involuntary context switches).
// Measured in one-second windows over a stretch, so a figure comes with its min, median and max.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/e2e/pty_terminal.h"

namespace bench {

struct ProcessSample {
  double processorSeconds = 0;
  long long contextSwitches = 0;
};

// The sums over every thread of process `pid`.
ProcessSample SampleProcess(int pid);

struct IdleFigures {
  std::vector<double> wakeupsPerSecond;
  std::vector<double> processorPercent;  // of one processor
};

// `seconds` windows of one second each, the terminal read meanwhile.
IdleFigures MeasureIdle(e2e::PtyTerminal& terminal, int pid, int seconds);

// "min/median/max" of the values, with `digits` after the point.
std::string Spread(std::vector<double> values, int digits);

// One line: what was measured, its wake-ups and processor share, and whether the targets (under
// 2 wake-ups a second and under 0.02 % of a processor, at the median) are met.
void PrintIdle(const std::string& what, const IdleFigures& figures);

// Until the process has not used the processor for `quiet` (it waits), at most `patience`.
bool WaitQuiet(e2e::PtyTerminal& terminal, int pid, std::chrono::milliseconds quiet,
               std::chrono::milliseconds patience);

}  // namespace bench
