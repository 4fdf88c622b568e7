// End-to-end test support: a real program in a pseudo-terminal whose output is read by a real
// terminal emulator (libvterm), as a user's terminal would show it. A test starts the program
// with a size, an environment and a working directory, types bytes (keys, SGR mouse reports),
// waits until the screen shows what it expects (or a generous timeout passes), resizes, sends
// signals and reads the exit status. Nothing here measures time; timeouts only stop a test
// that would otherwise hang.
#pragma once

#include <termios.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/e2e/emulated_terminal.h"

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
  // Reads until the program ends; empty when it has not ended within `timeout`.
  std::optional<ExitStatus> WaitExit(milliseconds timeout = kPatience);
  // The terminal's modes as the program has set them (read on the master side).
  termios Modes() const;

 private:
  PtyTerminal(int masterFd, int pid, int rows, int columns);
  bool ReadOnce(milliseconds timeout);

  int masterFd_;
  int pid_;
  std::unique_ptr<EmulatedTerminal> screen_;
  bool closed_ = false;
  std::optional<ExitStatus> exit_;
};

}  // namespace e2e
