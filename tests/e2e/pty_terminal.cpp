/*
 * Runs a program behind a pseudo-terminal and feeds what it prints to the emulated screen.
 * ReadOnce is the one place where output is read, and the waiting methods and Send are loops
 * around it, so the screen changes only during such a call. `closed_` means that no more output
 * can come, and `exit_` that the process has been reaped; the two are set independently. The
 * master side is non-blocking, which lets one thread type and read by turns without either side
 * waiting for the other forever.
 */
#include "tests/e2e/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Runs in the forked child and must not return, or a second copy of the test would go on. _exit is
// used because exit would run the test's exit handlers and flush its copied buffers again.
[[noreturn]] void StartChild(const LaunchOptions& options) {
  // Setting comes before unsetting, so a name in both lists ends up unset.
  for (const auto& [name, value] : options.setEnvironment) setenv(name.c_str(), value.c_str(), 1);
  for (const std::string& name : options.unsetEnvironment) unsetenv(name.c_str());
  if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(126);
  std::vector<char*> argv;
  for (const std::string& argument : options.argv) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // Returns only on failure. execv does not search PATH, and a relative path is resolved after the
  // chdir above.
  execv(argv[0], argv.data());
  _exit(127);
}

ExitStatus StatusOf(int status) {
  ExitStatus result;
  if (WIFEXITED(status)) {
    result.exited = true;
    result.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signaled = true;
    result.signal = WTERMSIG(status);
  }
  return result;
}

milliseconds Left(Clock::time_point end) {
  // Not below zero, because poll takes a negative timeout as a wait without end.
  return std::max(std::chrono::duration_cast<milliseconds>(end - Clock::now()), milliseconds(0));
}

}  // namespace

std::unique_ptr<PtyTerminal> PtyTerminal::Launch(const LaunchOptions& options, std::string& error) {
  if (options.argv.empty()) {
    error = "no program given";
    return nullptr;
  }
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  int masterFd = -1;
  // The child gets the terminal as its controlling terminal and standard streams, with the size
  // already set when the program first asks for it.
  const pid_t pid = forkpty(&masterFd, nullptr, nullptr, &size);
  if (pid < 0) {
    error = std::string("forkpty: ") + std::strerror(errno);
    return nullptr;
  }
  // The parent does not learn here whether execv worked: a program that cannot be run shows up as
  // exit code 127 in WaitExit.
  if (pid == 0) StartChild(options);
  // With a blocking master, Send could hang in write while the program hangs in its own output
  // that nobody reads.
  fcntl(masterFd, F_SETFL, fcntl(masterFd, F_GETFL) | O_NONBLOCK);
  return std::unique_ptr<PtyTerminal>(new PtyTerminal(masterFd, pid, options.rows, options.columns));
}

PtyTerminal::PtyTerminal(int masterFd, int pid, int rows, int columns)
    : masterFd_(masterFd), pid_(pid), screen_(std::make_unique<EmulatedTerminal>(rows, columns, masterFd)) {}

PtyTerminal::~PtyTerminal() {
  // Once `exit_` is set the process has been reaped and its number may belong to another, so it
  // must not be signalled. Otherwise waitpid collects the killed child, so that no zombie stays
  // behind.
  if (!exit_) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (masterFd_ >= 0) close(masterFd_);
}

void PtyTerminal::Send(std::string_view bytes) {
  const auto end = Clock::now() + kPatience;
  while (!bytes.empty() && Clock::now() < end) {
    const ssize_t written = write(masterFd_, bytes.data(), bytes.size());
    if (written > 0) {
      // A write may take only part of the bytes; the rest goes in the next round.
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else {
      ReadOnce(milliseconds(1));  // the program is busy; keep its output flowing meanwhile
    }
  }
}

void PtyTerminal::SendMouse(MouseAction action, MouseButton button, int row, int column) {
  // In SGR reports 32 marks motion, and the column comes before the row: a left drag at row 5,
  // column 10 is ESC [<32;10;5M.
  const int code = static_cast<int>(button) + (action == MouseAction::Drag ? 32 : 0);
  const char final = action == MouseAction::Release ? 'm' : 'M';
  Send("\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" + std::to_string(row) + final);
}

bool PtyTerminal::ReadOnce(milliseconds timeout) {
  if (closed_) return false;
  pollfd fd{masterFd_, POLLIN, 0};
  if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return false;
  std::array<char, 8192> buffer;
  const ssize_t got = read(masterFd_, buffer.data(), buffer.size());
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return false;
  // On Linux, reading the master fails with EIO once the slave side is closed, so an error counts
  // as the end just as a read of 0 bytes does.
  if (got <= 0) {
    closed_ = true;  // every slave side is closed: the program has ended
    return false;
  }
  screen_->Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  return true;
}

bool PtyTerminal::WaitFor(const std::function<bool(const EmulatedTerminal&)>& done, milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  // The condition is tested before anything is read and again after each read, so the program's
  // last output still counts even if it has ended since.
  while (!done(*screen_)) {
    if (closed_ || Clock::now() >= end) return false;
    ReadOnce(std::min(Left(end), milliseconds(50)));
  }
  return true;
}

bool PtyTerminal::WaitForText(int row, std::string_view text, milliseconds timeout) {
  return WaitFor(
      [row, text](const EmulatedTerminal& s) { return s.RowText(row).find(text) != std::string::npos; },
      timeout);
}

void PtyTerminal::Drain(milliseconds duration) {
  const auto end = Clock::now() + duration;
  while (!closed_ && Clock::now() < end) ReadOnce(Left(end));
}

void PtyTerminal::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  screen_->Resize(rows, columns);
  // The kernel tells the program of the new size by SIGWINCH. The emulator has been resized by
  // then, so the redraw is read into a screen of the right size.
  ioctl(masterFd_, TIOCSWINSZ, &size);
}

void PtyTerminal::Signal(int signal) { kill(pid_, signal); }

void PtyTerminal::HangUp() {
  close(masterFd_);
  // Keeps the destructor from closing the descriptor a second time; `closed_` stops ReadOnce from
  // using it.
  masterFd_ = -1;
  closed_ = true;
}

std::optional<ExitStatus> PtyTerminal::WaitExit(milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (!exit_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exit_ = StatusOf(status);
      break;
    }
    if (Clock::now() >= end) return std::nullopt;
    // Output is read while waiting, since a program blocked on a full terminal could not end.
    // After closing, ReadOnce returns at once, and the short sleep keeps the loop from spinning.
    if (!ReadOnce(milliseconds(10)) && closed_) usleep(1000);
  }
  // Output written just before the end may still be waiting in the terminal; it is read so that
  // the screen shows the final state.
  while (ReadOnce(milliseconds(0))) {}
  return exit_;
}

termios PtyTerminal::Modes() const {
  termios modes{};
  tcgetattr(masterFd_, &modes);
  return modes;
}

}  // namespace e2e
