// How soon a key typed into the pseudo-terminal shows on the screen, each key timed from the
// write until libvterm shows its effect: 200 keys into the probe program (its key count), and
// 200 into qorvapp's answer editor (a letter, then Backspace: the cursor moves on and back).
// The target is a median under 0.5 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/process_meter.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/support/scratch_folder.h"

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

std::unique_ptr<e2e::PtyTerminal> Start(const std::string& program, const std::string& folder) {
  e2e::LaunchOptions options;
  options.argv = {program};
  options.setEnvironment = {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}};
  options.workingDirectory = folder;
  std::string error;
  return e2e::PtyTerminal::Launch(options, error);
}

bool ProbeKeys(std::vector<double>& latencies) {
  auto probe = Start(TERMINAL_PROBE, "");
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

bool AnswerKeys(const std::string& folder, std::vector<double>& latencies) {
  auto app = Start(QORVAPP_BINARY, folder);
  if (!app ||
      !app->WaitFor([](const e2e::EmulatedTerminal& s) { return CursorAt(s, 25, 79) && s.cursorVisible(); }))
    return false;
  app->Send("\r");
  if (!app->WaitForText(18, "apply as artist")) return false;
  app->Send("\r");
  if (!app->WaitForText(9, "do art for QOrV eh?")) return false;
  app->Send("yes\r");
  if (!app->WaitForText(9, "What's yo' handle?")) return false;
  const int row = app->screen().cursorRow();
  const int column = app->screen().cursorColumn();
  for (int key = 0; key < kKeys; ++key) {
    const bool letter = key % 2 == 0;
    const int expected = letter ? column + 1 : column;
    const double latency = Latency(*app, letter ? "x" : "\x7f", [&](const e2e::EmulatedTerminal& s) {
      return CursorAt(s, row, expected);
    });
    if (latency < 0) return false;
    latencies.push_back(latency);
  }
  return true;
}

}  // namespace

int main() {
  const test_support::ScratchFolder folder;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(QORV_SOURCE_ROOT) / "kit"))
    std::filesystem::copy(entry.path(), folder.path() / entry.path().filename());
  std::vector<double> probe;
  std::vector<double> answer;
  const bool ran = ProbeKeys(probe) && AnswerKeys(folder.path().string(), answer);
  if (!ran) {
    std::fprintf(stderr, "terminal_latency_bench: a key never showed\n");
    return 1;
  }
  std::printf("key to screen in a pseudo-terminal, %d keys each:\n", kKeys);
  Report("terminal probe (key count)", probe);
  Report("qorvapp answer (echo)", answer);
  return 0;
}
