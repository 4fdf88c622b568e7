// How soon a key typed into the pseudo-terminal shows on the screen: 200 keys typed into the
// probe program, each timed from the write until libvterm shows the probe's key count. The
// budget is 2 ms median and 5 ms at the 99th percentile.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/pty_terminal.h"

namespace {

constexpr int kKeys = 200;
using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

}  // namespace

int main() {
  e2e::LaunchOptions options;
  options.argv = {TERMINAL_PROBE};
  options.setEnvironment = {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}};
  std::string error;
  auto probe = e2e::PtyTerminal::Launch(options, error);
  if (!probe || !probe->WaitForText(10, "keys 0")) {
    std::fprintf(stderr, "terminal_latency_bench: the probe did not start %s\n", error.c_str());
    return 1;
  }
  std::vector<double> latencies;
  for (int key = 1; key <= kKeys; ++key) {
    const std::string letter(1, static_cast<char>('a' + key % 26));
    const std::string shown = "keys " + std::to_string(key) + " last";
    const auto start = Clock::now();
    probe->Send(letter);
    if (!probe->WaitForText(10, shown)) {
      std::fprintf(stderr, "terminal_latency_bench: key %d never showed\n", key);
      return 1;
    }
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  probe->Send("Q");
  probe->WaitExit();
  const double median = Percentile(latencies, 0.5);
  const double p99 = Percentile(latencies, 0.99);
  std::printf(
      "key to screen over %d keys: median %.3f ms, p99 %.3f ms, max %.3f ms (budget 2 ms / 5 ms: %s)\n",
      kKeys, median, p99, *std::max_element(latencies.begin(), latencies.end()),
      median < 2.0 && p99 < 5.0 ? "met" : "OVER");
  return 0;
}
