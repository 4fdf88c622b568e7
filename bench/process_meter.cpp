/*
 * Turns the counters the kernel keeps per thread into rates for a waiting process. SampleProcess
 * sums them over the threads, MeasureIdle subtracts successive samples to get the figures of each
 * window, and PrintIdle judges those by their medians. WaitQuiet polls the same sums to tell when
 * the process has settled.
 */
#include "bench/process_meter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

long long ContextSwitches(const std::filesystem::path& task) {
  std::ifstream status(task / "status");
  long long total = 0;
  for (std::string line; std::getline(status, line);) {
    // Matches both the voluntary_ctxt_switches and the nonvoluntary_ctxt_switches line, so the two
    // kinds add up.
    if (line.find("ctxt_switches:") == std::string::npos) continue;
    total += std::atoll(line.substr(line.find(':') + 1).c_str());
  }
  return total;
}

double ProcessorSeconds(const std::filesystem::path& task) {
  std::ifstream schedstat(task / "schedstat");
  // Stays 0 when the file cannot be read, so a thread that has just ended adds nothing.
  long long nanoseconds = 0;
  schedstat >> nanoseconds;
  return static_cast<double>(nanoseconds) / 1e9;
}

}  // namespace

ProcessSample SampleProcess(int pid) {
  ProcessSample sample;
  // With an error code, a process that is already gone gives an empty loop and a zero sample
  // instead of an exception.
  std::error_code error;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    sample.processorSeconds += ProcessorSeconds(task.path());
    sample.contextSwitches += ContextSwitches(task.path());
  }
  return sample;
}

IdleFigures MeasureIdle(e2e::PtyTerminal& terminal, int pid, int seconds) {
  IdleFigures figures;
  ProcessSample before = SampleProcess(pid);
  auto start = Clock::now();
  for (int window = 0; window < seconds; ++window) {
    terminal.Drain(std::chrono::milliseconds(1000));
    const ProcessSample after = SampleProcess(pid);
    const auto now = Clock::now();
    // The time really passed, not the nominal second: 3 switches in 1.5 s count as 2 a second.
    const double wall = std::chrono::duration<double>(now - start).count();
    figures.wakeupsPerSecond.push_back(static_cast<double>(after.contextSwitches - before.contextSwitches) /
                                       wall);
    figures.processorPercent.push_back(100.0 * (after.processorSeconds - before.processorSeconds) / wall);
    before = after;
    start = now;
  }
  return figures;
}

std::string Spread(std::vector<double> values, int digits) {
  if (values.empty()) return "-";
  // Sorts the function's own copy; for an even count the median below is the upper middle value,
  // the 11th of 20.
  std::sort(values.begin(), values.end());
  char text[128];
  std::snprintf(text, sizeof text, "%.*f/%.*f/%.*f", digits, values.front(), digits,
                values[values.size() / 2], digits, values.back());
  return text;
}

void PrintIdle(const std::string& what, const IdleFigures& figures) {
  std::vector<double> wakeups = figures.wakeupsPerSecond;
  std::vector<double> share = figures.processorPercent;
  std::sort(wakeups.begin(), wakeups.end());
  std::sort(share.begin(), share.end());
  const bool met = !wakeups.empty() && wakeups[wakeups.size() / 2] < 2.0 && share[share.size() / 2] < 0.02;
  std::printf("  %-28s wake-ups/s %-16s processor %% %-22s %s\n", what.c_str(),
              Spread(figures.wakeupsPerSecond, 1).c_str(), Spread(figures.processorPercent, 4).c_str(),
              met ? "(targets met)" : "(targets: under 2/s and 0.02 %: OVER)");
}

bool WaitQuiet(e2e::PtyTerminal& terminal, int pid, std::chrono::milliseconds quiet,
               std::chrono::milliseconds patience) {
  const auto end = Clock::now() + patience;
  double last = SampleProcess(pid).processorSeconds;
  auto since = Clock::now();
  while (Clock::now() < end) {
    terminal.Drain(std::chrono::milliseconds(50));
    const double now = SampleProcess(pid).processorSeconds;
    // The baseline moves only past 0.5 ms of use, so small amounts add up: three polls of 0.2 ms
    // each make 0.6 and restart the quiet time.
    if (now - last > 0.0005) {
      last = now;
      since = Clock::now();
    } else if (Clock::now() - since >= quiet) {
      return true;
    }
  }
  return false;
}

}  // namespace bench
