// End-to-end test support: a real program in a pseudo-terminal whose output is read by a real
// terminal emulator (libvterm), as a user's terminal would show it. A test starts the program
// with a size, an environment and a working directory, types bytes (keys, SGR mouse reports),
// waits until the screen shows what it expects (or a generous timeout passes), resizes, sends
// signals and reads the exit status. Nothing here measures time; timeouts only stop a test
// that would otherwise hang.
#pragma once

#include <sys/resource.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/e2e/emulated_terminal.h"

namespace e2e {

using std::chrono::milliseconds;
inline constexpr milliseconds kPatience{10'000};

struct LaunchOptions {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::vector<std::pair<std::string, std::string>> setEnvironment;
  std::vector<std::string> unsetEnvironment;
  std::string workingDirectory;  // empty: the test's own
  int rows = 25;
  int columns = 80;
  std::vector<std::pair<int, rlim_t>> limits;  // setrlimit in the child: resource, soft and hard
  // Runs the program as a shell's foreground job: in a process group of its own below a
  // session leader that waits for it, so that stop signals stop it (they are discarded in an
  // orphaned group). Signals then go to the program, and its end is the leader's.
  bool asJob = false;
};

struct ExitStatus {
  bool exited = false;  // by exit(); `code` is its status
  int code = 0;
  bool signaled = false;  // by a signal; `signal` is its number
  int signal = 0;
};

enum class MouseAction { Press, Drag, Release };
enum class MouseButton { Left = 0, Middle = 1, Right = 2, WheelUp = 64 };

class PtyTerminal {
 public:
  // Null with `error` set when the pseudo-terminal or the program cannot be started.
  static std::unique_ptr<PtyTerminal> Launch(const LaunchOptions& options, std::string& error);
  ~PtyTerminal();  // a program still running is killed
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // What the terminal shows.
  const EmulatedTerminal& screen() const { return *screen_; }

  // Types `bytes`; gives up after kPatience if the program stops reading.
  void Send(std::string_view bytes);
  // An xterm SGR mouse report at a 1-based cell.
  void SendMouse(MouseAction action, MouseButton button, int row, int column);
  // Reads the program's output until `done` holds; false when `timeout` passed first.
  bool WaitFor(const std::function<bool(const EmulatedTerminal&)>& done, milliseconds timeout = kPatience);
  // Until row `row` holds `text` somewhere.
  bool WaitForText(int row, std::string_view text, milliseconds timeout = kPatience);
  // Reads whatever comes for `duration` (to see that something does not happen).
  void Drain(milliseconds duration);
  void Resize(int rows, int columns);
  void Signal(int signal);
  // Closes the terminal's side of the pseudo-terminal, as a terminal window closing does.
  void HangUp();
  // Reads until the program ends; empty when it has not ended within `timeout`. With
  // Reading::No nothing is read meanwhile, as from a terminal that has stalled.
  enum class Reading { Yes, No };
  std::optional<ExitStatus> WaitExit(milliseconds timeout = kPatience, Reading reading = Reading::Yes);
  // Reads until the program has stopped (a stop signal); false when it has not within `timeout`.
  bool WaitStopped(milliseconds timeout = kPatience);
  // Without reading, until the program sleeps with at least `bytes` of output unread: its
  // writes wait for a terminal that does not read.
  bool WaitStalled(std::size_t bytes, milliseconds timeout = kPatience);
  // Until the program sleeps in a kernel function whose name ends in `wchan` (/proc/PID/wchan:
  // "pipe_read", which some kernels call "anon_pipe_read").
  bool WaitSleepingIn(std::string_view wchan, milliseconds timeout = kPatience);
  // Until the program has used `processorTime` of processor time (it is busy, not waiting).
  bool WaitBusy(milliseconds processorTime, milliseconds timeout = kPatience);
  // The terminal's modes as the program has set them (read on the master side).
  termios Modes() const;
  // The program's process id (with asJob, the job's, not its leader's).
  int ProgramPid();
  // Sets the modes as a shell does for its prompt.
  void SetModes(const termios& modes);
  // Shows `bytes` as if the shell had printed them while the program was stopped.
  void ShowShellOutput(std::string_view bytes) { screen_->Feed(bytes); }

 private:
  PtyTerminal(int masterFd, int pid, int rows, int columns);
  bool ReadOnce(milliseconds timeout);

  int masterFd_;
  int pid_;
  int jobPid_ = 0;
  bool asJob_ = false;
  std::unique_ptr<EmulatedTerminal> screen_;
  bool closed_ = false;
  std::optional<ExitStatus> exit_;
};

}  // namespace e2e
