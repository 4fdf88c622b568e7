// fliview's processor use as a whole process, in its three long phases: the pause after the
// intro, the prompt, and a.fli playing in the window. The program runs in a pseudo-terminal
// with its window on a virtual X server; its user and system time is read from /proc over a
// stretch of wall time in each phase, and in the two waits with nothing due its wake-ups and
// processor share in one-second windows over 20 s (min/median/max).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "bench/process_meter.h"
#include "platform/host/window/virtual_display.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// User plus system time of the process so far, in seconds.
double ProcessorSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stol(field);
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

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

// Percent of one processor over `stretch`, reading the terminal meanwhile.
double Measure(e2e::PtyTerminal& terminal, int pid, std::chrono::milliseconds stretch) {
  const double before = ProcessorSeconds(pid);
  const auto start = Clock::now();
  terminal.Drain(stretch);
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  return 100.0 * (ProcessorSeconds(pid) - before) / wall;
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
  terminal->Send("\r");
  terminal->WaitFor(ShowsPrompt);
  const bench::IdleFigures prompt = bench::MeasureIdle(*terminal, pid, 20);
  terminal->Send("a.fli\r");
  terminal->Drain(1s);
  const double playing = Measure(*terminal, pid, 10s);
  terminal->Send("q");
  const std::optional<e2e::ExitStatus> status = terminal->WaitExit();
  std::printf("fliview waiting, 20 one-second windows each (min/median/max):\n");
  bench::PrintIdle("pause after the intro", pause);
  bench::PrintIdle("prompt", prompt);
  std::printf("fliview processor use, percent of one processor:\n");
  std::printf("  a.fli in the window    %6.2f %%  (target under 10 %%)\n", playing);
  std::printf("  exit status            %d\n", status && status->exited ? status->code : -1);
  return 0;
}
