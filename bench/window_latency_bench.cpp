// How soon a key typed in fliview's window takes effect: fliview in a pseudo-terminal with its
// window on a virtual X server, in the pause after the intro with its line already full, so
// that each further key rings the terminal's bell (DOS beeped at a full line). Each key is
// typed as a keyboard types it (XTEST) and timed until libvterm sees the bell. The target is a
// median under 1 ms.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/process_meter.h"
#include "tests/support/e2e/pty_terminal.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/window/virtual_display.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kKeys = 200;
constexpr int kFillKeys = 270;  // more than the 255 bytes fliview keeps of a line

void TypeKey(Display* x, KeyCode code) {
  XTestFakeKeyEvent(x, code, True, 0);
  XTestFakeKeyEvent(x, code, False, 0);
  XFlush(x);
}

}  // namespace

int main() {
  std::optional<platform::window::VirtualDisplay> display = platform::window::VirtualDisplay::Start();
  if (!display) {
    std::puts("window_latency_bench: skipped (needs Xvfb)");
    return 0;
  }
  const test_support::ScratchFolder folder;
  std::filesystem::copy(std::filesystem::path(QORV_SOURCE_ROOT) / "kit" / "play.dat",
                        folder.path() / "play.dat");
  e2e::LaunchOptions options{.argv = {FLIVIEW_BINARY},
                             .setEnvironment = {{"DISPLAY", display->name()}, {"TERM", "xterm"}},
                             .workingDirectory = folder.path().string()};
  std::string error;
  std::unique_ptr<e2e::PtyTerminal> terminal = e2e::PtyTerminal::Launch(options, error);
  for (int attempt = 0;
       terminal && attempt < 200 && !platform::window::FindWindow(display->name(), "fliview"); ++attempt)
    terminal->Drain(50ms);
  Display* x = XOpenDisplay(display->name().c_str());
  if (!terminal || x == nullptr || !platform::window::FindWindow(display->name(), "fliview")) {
    std::fprintf(stderr, "window_latency_bench: fliview's window did not come %s\n", error.c_str());
    return 1;
  }
  bench::WaitQuiet(*terminal, terminal->ProgramPid(), 1s, 30s);  // the intro has played
  const std::string focus =
      "DISPLAY='" + display->name() + "' xdotool search --onlyvisible --name '^fliview$' windowfocus --sync";
  if (std::system(focus.c_str()) != 0) return 1;
  const KeyCode code = XKeysymToKeycode(x, XK_a);
  for (int key = 0; key < kFillKeys; ++key) TypeKey(x, code);
  if (!terminal->WaitFor([](const e2e::EmulatedTerminal& s) { return s.bells() >= kFillKeys - 255; })) {
    std::fprintf(stderr, "window_latency_bench: the full line does not ring\n");
    return 1;
  }
  std::vector<double> latencies;
  for (int key = 0; key < kKeys; ++key) {
    const int bells = terminal->screen().bells();
    const auto start = Clock::now();
    TypeKey(x, code);
    if (!terminal->WaitFor([bells](const e2e::EmulatedTerminal& s) { return s.bells() > bells; })) {
      std::fprintf(stderr, "window_latency_bench: key %d never rang\n", key);
      return 1;
    }
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  XCloseDisplay(x);
  terminal.reset();
  std::sort(latencies.begin(), latencies.end());
  std::printf("key in fliview's window to its effect on the terminal, %d keys:\n", kKeys);
  std::printf("  min/median/max %s ms, p99 %.3f ms (target median under 1 ms: %s)\n",
              bench::Spread(latencies, 3).c_str(), latencies[latencies.size() * 99 / 100],
              latencies[latencies.size() / 2] < 1.0 ? "met" : "OVER");
  return 0;
}
