// fliview's processor use as a whole process, in its three long phases: the pause after the
// intro, the prompt, and a.fli playing in the window. The program runs in a pseudo-terminal
// with its window on a virtual X server; its wake-ups and processor share are read from /proc
// in one-second windows (min/median/max): 20 in each of the two waits with nothing due, 10
// while a.fli plays. Also how long a key typed in the window takes to show there (a key sent
// through XTEST in the pause until the X server reports the echo drawn in the window), and
// fliview's peak memory (VmHWM) after playing.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "bench/process_meter.h"
#include "tests/support/e2e/pty_terminal.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/window/virtual_display.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int WindowPid(const std::string& display) {
  std::FILE* pipe = popen(
      ("DISPLAY='" + display + "' xdotool search --name '^fliview$' getwindowpid 2>/dev/null").c_str(), "r");
  int pid = 0;
  if (pipe != nullptr) {
    if (std::fscanf(pipe, "%d", &pid) != 1) pid = 0;
    pclose(pipe);
  }
  return pid;
}

// Peak resident memory of the process so far, in kilobytes.
long PeakKilobytes(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}

// The window that has the input focus of `display`.
Window FocusedWindow(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  Window focus = None;
  int revert = 0;
  if (x != nullptr) XGetInputFocus(x, &focus, &revert), XCloseDisplay(x);
  return focus;
}

// Keys typed in the window while fliview waits in the pause: from the key press sent through
// XTEST until the X server reports the echo drawn in the window, in milliseconds.
std::vector<double> KeyToScreen(const std::string& display, unsigned long window, int keys) {
  std::vector<double> latencies;
  Display* x = XOpenDisplay(display.c_str());
  int damageEvent = 0, damageError = 0;
  if (x == nullptr || !XDamageQueryExtension(x, &damageEvent, &damageError)) return latencies;
  const Damage damage = XDamageCreate(x, window, XDamageReportNonEmpty);
  const KeyCode a = XKeysymToKeycode(x, XK_a);
  for (int i = 0; i < keys; ++i) {
    std::this_thread::sleep_for(30ms);  // fliview back in its wait
    XDamageSubtract(x, damage, None, None);
    XSync(x, False);
    while (XPending(x) > 0) {
      XEvent stale;
      XNextEvent(x, &stale);
    }
    const auto start = Clock::now();
    XTestFakeKeyEvent(x, a, True, CurrentTime);
    XTestFakeKeyEvent(x, a, False, CurrentTime);
    XFlush(x);
    for (bool seen = false; !seen && Clock::now() - start < 2s;) {
      pollfd fd{ConnectionNumber(x), POLLIN, 0};
      if (XPending(x) == 0) poll(&fd, 1, 100);
      while (!seen && XPending(x) > 0) {
        XEvent event;
        XNextEvent(x, &event);
        seen = event.type == damageEvent + XDamageNotify;
      }
      if (seen) latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
  }
  XDamageDestroy(x, damage);
  XCloseDisplay(x);
  return latencies;
}

bool ShowsPrompt(const e2e::EmulatedTerminal& screen) {
  return screen.Text().find("Enter a filename to view:") != std::string::npos;
}

}  // namespace

int main() {
  const std::filesystem::path corpus =
      std::filesystem::path(QORV_SOURCE_ROOT) / ".." / "shared" / "corpus" / "a.fli";
  std::optional<platform::window::VirtualDisplay> display = platform::window::VirtualDisplay::Start();
  if (!display || !std::filesystem::exists(corpus)) {
    std::puts("fliview_cpu_bench: skipped (needs Xvfb and ../shared/corpus/a.fli)");
    return 0;
  }
  const test_support::ScratchFolder folder;
  std::filesystem::copy(std::filesystem::path(QORV_SOURCE_ROOT) / "kit" / "play.dat",
                        folder.path() / "play.dat");
  std::filesystem::copy(corpus, folder.path() / "a.fli");

  e2e::LaunchOptions options;
  options.argv = {FLIVIEW_BINARY};
  options.setEnvironment = {{"DISPLAY", display->name()}, {"TERM", "xterm"}};
  options.workingDirectory = folder.path().string();
  std::string error;
  std::unique_ptr<e2e::PtyTerminal> terminal = e2e::PtyTerminal::Launch(options, error);
  int pid = 0;
  for (int attempt = 0; terminal && attempt < 200 && pid == 0; ++attempt) {
    terminal->Drain(50ms);
    pid = WindowPid(display->name());
  }
  if (pid == 0) {
    std::printf("fliview_cpu_bench: fliview did not start: %s\n", error.c_str());
    return 1;
  }
  bench::WaitQuiet(*terminal, pid, 1s, 30s);  // the intro plays for about 6.3 s
  const bench::IdleFigures pause = bench::MeasureIdle(*terminal, pid, 20);
  const std::string focus =
      "DISPLAY='" + display->name() + "' xdotool search --onlyvisible --name '^fliview$' windowfocus --sync";
  const std::vector<double> keyToScreen =
      std::system(focus.c_str()) == 0 ? KeyToScreen(display->name(), FocusedWindow(display->name()), 40)
                                      : std::vector<double>{};
  terminal->Send("\r");
  terminal->WaitFor(ShowsPrompt);
  const bench::IdleFigures prompt = bench::MeasureIdle(*terminal, pid, 20);
  terminal->Send("a.fli\r");
  terminal->Drain(1s);
  const bench::IdleFigures playing = bench::MeasureIdle(*terminal, pid, 10);
  const long peak = PeakKilobytes(pid);
  terminal->Send("q");
  const std::optional<e2e::ExitStatus> status = terminal->WaitExit();
  std::printf("fliview waiting, 20 one-second windows each (min/median/max):\n");
  bench::PrintIdle("pause after the intro", pause);
  bench::PrintIdle("prompt", prompt);
  std::printf("fliview playing a.fli in the window, 10 one-second windows (min/median/max):\n");
  std::printf("  %s %% of one processor (target under 1.5 %%), %s wake-ups a second\n",
              bench::Spread(playing.processorPercent, 3).c_str(),
              bench::Spread(playing.wakeupsPerSecond, 1).c_str());
  std::printf("  peak memory (VmHWM) %ld KB (target under 25 MB)\n", peak);
  if (keyToScreen.empty()) {
    std::printf("key in the window to its echo drawn there: not seen\n");
  } else {
    std::printf("key in the window to its echo drawn there, %zu keys: %s ms (target median under 1 ms)\n",
                keyToScreen.size(), bench::Spread(keyToScreen, 3).c_str());
  }
  std::printf("  exit status            %d\n", status && status->exited ? status->code : -1);
  return 0;
}
