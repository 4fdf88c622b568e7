// fliview on a terminal with no window system, as a whole process: a.fli playing at its speed
// on the alternate screen of a 160x50 pseudo-terminal read by libvterm, in 24-bit and in 256
// colours. Reported: the bytes per second sent to the terminal and the processor use of
// fliview (user plus system time from /proc over the stretch of wall time measured), for the
// intro and for one whole loop of a.fli.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/e2e/pty_terminal.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One loop of a.fli: 384 frames of 325/256 BIOS ticks.
constexpr auto kLoop = 27s;
constexpr auto kLook = 100ms;

double ProcessorSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), {});
  const auto nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return 0;  // the process has gone
  std::istringstream fields(stat.substr(nameEnd + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stol(field);
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Figures {
  double bytesPerSecond = 0;
  double processorPercent = 0;
};

struct Run {
  e2e::PtyTerminal& terminal;
  int pid;
  std::size_t bytes() const { return terminal.screen().bytes().size(); }
};

// Reads until the output holds `text` `count` times; false after a minute.
bool WaitForBytes(Run& run, std::string_view text, int count) {
  for (auto waited = 0ms; waited < 60s; waited += kLook) {
    const std::string& bytes = run.terminal.screen().bytes();
    int found = 0;
    for (auto at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1)) ++found;
    if (found >= count) return true;
    run.terminal.Drain(kLook);
  }
  return false;
}

// Reads for `stretch` (or until `until` shows up, when given) and measures meanwhile.
Figures Measure(Run& run, std::chrono::milliseconds stretch, std::string_view until = {}) {
  const double processorBefore = ProcessorSeconds(run.pid);
  const std::size_t bytesBefore = run.bytes();
  const auto start = Clock::now();
  if (until.empty()) {
    run.terminal.Drain(stretch);
  } else {
    while (Clock::now() - start < stretch &&
           run.terminal.screen().bytes().find(until, bytesBefore) == std::string::npos) {
      run.terminal.Drain(kLook);
    }
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  return {static_cast<double>(run.bytes() - bytesBefore) / wall,
          100.0 * (ProcessorSeconds(run.pid) - processorBefore) / wall};
}

int ReadPid(const std::filesystem::path& file) {
  int pid = 0;
  for (int attempt = 0; attempt < 100 && pid == 0; ++attempt) {
    std::ifstream in(file);
    if (!(in >> pid)) pid = 0;
    if (pid == 0) usleep(20'000);
  }
  std::filesystem::remove(file);
  return pid;
}

bool Play(const std::filesystem::path& folder, bool trueColor) {
  e2e::LaunchOptions options;
  // The shell writes its own process number, which exec hands on to fliview.
  options.argv = {"/bin/sh", "-c", "echo $$ > fliview.pid; exec \"$0\"", FLIVIEW_BINARY};
  options.workingDirectory = folder.string();
  options.rows = 50;
  options.columns = 160;
  options.setEnvironment = {{"TERM", "xterm-256color"}};
  options.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY", "COMSPEC"};
  if (trueColor) {
    options.setEnvironment.emplace_back("COLORTERM", "truecolor");
  } else {
    options.unsetEnvironment.emplace_back("COLORTERM");
  }
  std::string error;
  std::unique_ptr<e2e::PtyTerminal> terminal = e2e::PtyTerminal::Launch(options, error);
  const int pid = terminal ? ReadPid(folder / "fliview.pid") : 0;
  if (pid == 0) {
    std::printf("picture_pty_bench: fliview did not start: %s\n", error.c_str());
    return false;
  }
  Run run{*terminal, pid};
  const char* depth = trueColor ? "24-bit colour" : "256 colours";
  if (!WaitForBytes(run, "\x1b[?1049h", 1)) return false;
  terminal->Send("\r");  // typed ahead: it ends the pause once the intro is over
  const Figures intro = Measure(run, 20s, "\x1b[?1049l");
  if (!WaitForBytes(run, "Enter a filename to view:", 1)) return false;
  terminal->Send("a.fli\r");
  if (!WaitForBytes(run, "\x1b[?1049h", 2)) return false;
  terminal->Drain(1s);
  const Figures playing = Measure(run, kLoop);
  terminal->Send("q");
  const std::optional<e2e::ExitStatus> status = terminal->WaitExit();
  std::printf("fliview on a 160x50 terminal, %s:\n", depth);
  std::printf("  intro (play.dat)  %9.0f bytes/s  %6.2f %% of one processor\n", intro.bytesPerSecond,
              intro.processorPercent);
  std::printf(
      "  a.fli, one loop   %9.0f bytes/s  %6.2f %% of one processor  (targets: under 30,000 "
      "bytes/s, under 10 %%)\n",
      playing.bytesPerSecond, playing.processorPercent);
  std::printf("  exit status       %d\n", status && status->exited ? status->code : -1);
  return true;
}

}  // namespace

int main() {
  const std::filesystem::path corpus =
      std::filesystem::path(QORV_SOURCE_ROOT) / ".." / "shared" / "corpus" / "a.fli";
  if (!std::filesystem::exists(corpus)) {
    std::puts("picture_pty_bench: skipped (needs ../shared/corpus/a.fli)");
    return 0;
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("picture_pty_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::copy(std::filesystem::path(QORV_SOURCE_ROOT) / "kit" / "play.dat", folder / "play.dat");
  std::filesystem::copy(corpus, folder / "a.fli");
  const bool done = Play(folder, true) && Play(folder, false);
  std::filesystem::remove_all(folder);
  return done ? 0 : 1;
}
