// How soon a key typed into the pseudo-terminal shows on the screen, each key timed from the
// write until libvterm shows its effect: 200 keys into the probe program (its key count), and
// 200 into qorvapp's answer editor (a letter, then Backspace: the cursor moves on and back).
// The target is a median under 0.5 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/process_meter.h"
#include "bench/qorvapp_run.h"
#include "tests/support/e2e/pty_terminal.h"

namespace {

constexpr int kKeys = 200;
using Clock = std::chrono::steady_clock;

// Types `key` and waits until `shown`; the time between, in milliseconds, or -1 when it never showed.
double Latency(e2e::PtyTerminal& terminal, const std::string& key,
               const std::function<bool(const e2e::EmulatedTerminal&)>& shown) {
  const auto start = Clock::now();
  terminal.Send(key);
  if (!terminal.WaitFor(shown)) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Report(const char* what, std::vector<double> latencies) {
  std::sort(latencies.begin(), latencies.end());
  const double median = latencies[latencies.size() / 2];
  const double p99 = latencies[latencies.size() * 99 / 100];
  std::printf("  %-30s min/median/max %s ms, p99 %.3f ms (target median under 0.5 ms: %s)\n", what,
              bench::Spread(latencies, 3).c_str(), p99, median < 0.5 ? "met" : "OVER");
}

bool ProbeKeys(std::vector<double>& latencies) {
  auto probe = bench::StartInTerminal(TERMINAL_PROBE, "");
  if (!probe || !probe->WaitForText(10, "keys 0")) return false;
  for (int key = 1; key <= kKeys; ++key) {
    const std::string shown = "keys " + std::to_string(key) + " last";
    const double latency =
        Latency(*probe, std::string(1, static_cast<char>('a' + key % 26)),
                [&](const e2e::EmulatedTerminal& s) { return s.RowText(10).find(shown) == 0; });
    if (latency < 0) return false;
    latencies.push_back(latency);
  }
  probe->Send("Q");
  probe->WaitExit();
  return true;
}

bool CursorAt(const e2e::EmulatedTerminal& screen, int row, int column) {
  return screen.cursorRow() == row && screen.cursorColumn() == column;
}

bool AnswerKeys(std::vector<double>& latencies) {
  bench::QorvAppRun run;
  if (!run.Start() || !run.ToRoleMenu() || !run.ToFirstAnswer()) return false;
  e2e::PtyTerminal& app = run.terminal();
  const int row = app.screen().cursorRow();
  const int column = app.screen().cursorColumn();
  for (int key = 0; key < kKeys; ++key) {
    const bool letter = key % 2 == 0;
    const int expected = letter ? column + 1 : column;
    const double latency = Latency(app, letter ? "x" : "\x7f", [&](const e2e::EmulatedTerminal& s) {
      return CursorAt(s, row, expected);
    });
    if (latency < 0) return false;
    latencies.push_back(latency);
  }
  return true;
}

}  // namespace

int main() {
  std::vector<double> probe;
  std::vector<double> answer;
  if (!ProbeKeys(probe) || !AnswerKeys(answer)) {
    std::fprintf(stderr, "terminal_latency_bench: a key never showed\n");
    return 1;
  }
  std::printf("key to screen in a pseudo-terminal, %d keys each:\n", kKeys);
  Report("terminal probe (key count)", probe);
  Report("qorvapp answer (echo)", answer);
  return 0;
}
