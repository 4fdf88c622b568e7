// What qorvapp costs while it waits with nothing due: the real program in a pseudo-terminal
// (read by libvterm), in a fresh copy of the kit, measured for 20 s each at the start screen,
// the role menu and an answer of the form: wake-ups a second (context switches of all its
// threads) and processor share (schedstat), in one-second windows, min/median/max.
#include <cstdio>

#include "bench/process_meter.h"
#include "bench/qorvapp_run.h"

namespace {

constexpr int kSeconds = 20;

}  // namespace

int main() {
  bench::QorvAppRun run;
  if (!run.Start()) {
    std::fprintf(stderr, "terminal_idle_bench: qorvapp did not start\n");
    return 1;
  }
  e2e::PtyTerminal& terminal = run.terminal();
  const int pid = terminal.ProgramPid();
  std::printf("qorvapp waiting, %d one-second windows each (min/median/max):\n", kSeconds);
  bench::PrintIdle("start screen", bench::MeasureIdle(terminal, pid, kSeconds));
  if (!run.ToRoleMenu()) return 1;
  bench::PrintIdle("role menu", bench::MeasureIdle(terminal, pid, kSeconds));
  if (!run.ToFirstAnswer()) return 1;
  bench::PrintIdle("an answer", bench::MeasureIdle(terminal, pid, kSeconds));
  return 0;
}
