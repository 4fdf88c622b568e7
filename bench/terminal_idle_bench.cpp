// What qorvapp costs while it waits with nothing due: the real program in a pseudo-terminal
// (read by libvterm), in a fresh copy of the kit, measured for 20 s each at the start screen,
// the role menu and an answer of the form: wake-ups a second (context switches of all its
// threads) and processor share (schedstat), in one-second windows, min/median/max.
#include <cstdio>
#include <filesystem>

#include "bench/process_meter.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr int kSeconds = 20;

bool AnswerAwaitedAt(const e2e::EmulatedTerminal& screen, int row, int column) {
  return screen.cursorVisible() && screen.cursorRow() == row && screen.cursorColumn() == column;
}

}  // namespace

int main() {
  const test_support::ScratchFolder folder;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(QORV_SOURCE_ROOT) / "kit"))
    std::filesystem::copy(entry.path(), folder.path() / entry.path().filename());
  e2e::LaunchOptions options;
  options.argv = {QORVAPP_BINARY};
  options.setEnvironment = {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}};
  options.workingDirectory = folder.path().string();
  std::string error;
  std::unique_ptr<e2e::PtyTerminal> terminal = e2e::PtyTerminal::Launch(options, error);
  if (!terminal ||
      !terminal->WaitFor([](const e2e::EmulatedTerminal& s) { return AnswerAwaitedAt(s, 25, 79); })) {
    std::fprintf(stderr, "terminal_idle_bench: qorvapp did not start %s\n", error.c_str());
    return 1;
  }
  const int pid = terminal->ProgramPid();
  std::printf("qorvapp waiting, %d one-second windows each (min/median/max):\n", kSeconds);
  bench::PrintIdle("start screen", bench::MeasureIdle(*terminal, pid, kSeconds));
  terminal->Send("\r");
  if (!terminal->WaitForText(18, "apply as artist")) return 1;
  bench::PrintIdle("role menu", bench::MeasureIdle(*terminal, pid, kSeconds));
  terminal->Send("\r");
  if (!terminal->WaitForText(9, "do art for QOrV eh?")) return 1;
  terminal->Send("yes\r");
  if (!terminal->WaitForText(9, "What's yo' handle?")) return 1;
  bench::PrintIdle("an answer", bench::MeasureIdle(*terminal, pid, kSeconds));
  return 0;
}
