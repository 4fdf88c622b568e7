/*
 * Runs a program on a pseudo-terminal and plays the user at its other end. Launch forks the child,
 * and the parent keeps the master side, from which ReadOnce feeds the emulated screen. Most waits
 * poll a condition against a deadline and keep reading meanwhile, because a program whose output
 * is not read blocks once the terminal's buffer is full. Once the master reports its end, or after
 * a hang-up, closed_ stops further reading; exit_ holds the status once the child has been reaped.
 */
#include "tests/support/e2e/pty_terminal.h"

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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The job's leader waits for it and ends as it ended.
[[noreturn]] void LeadJob(pid_t job) {
  int status = 0;
  while (waitpid(job, &status, 0) < 0 && errno == EINTR) {}
  if (WIFSIGNALED(status)) {
    // The default action is restored so that raising the signal ends the leader too, and whoever
    // waits for the leader sees the same signal as the job got.
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
}

// The job's own process group becomes the terminal's foreground, as a shell makes it.
void BecomeForegroundJob() {
  // The parent stays behind as leader and does not return from here; the child returns and goes on
  // to become the program.
  const pid_t job = fork();
  if (job < 0) _exit(125);
  if (job > 0) LeadJob(job);
  setpgid(0, 0);
  // A background group that calls tcsetpgrp gets SIGTTOU, which would stop it, so the signal is
  // ignored for the call. The default is put back because ignored signals stay ignored across
  // exec.
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(STDIN_FILENO, getpid());
  signal(SIGTTOU, SIG_DFL);
}

// Runs in the forked child and ends in exec or _exit, so no test code runs twice. The exit code
// tells the failed step: 125 for the job's fork, 126 for the folder or a limit, 127 for exec.
// Names are unset after the others are set, so a name in both lists ends up unset.
[[noreturn]] void StartChild(const LaunchOptions& options) {
  if (options.asJob) BecomeForegroundJob();
  for (const auto& [name, value] : options.setEnvironment) setenv(name.c_str(), value.c_str(), 1);
  for (const std::string& name : options.unsetEnvironment) unsetenv(name.c_str());
  if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(126);
  for (const auto& [resource, value] : options.limits) {
    const rlimit limit{value, value};
    if (setrlimit(resource, &limit) != 0) _exit(126);
  }
  std::vector<char*> argv;
  for (const std::string& argument : options.argv) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // execv does not search PATH, so argv[0] must be a path, and a relative one is resolved from the
  // working directory set above.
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

// /proc/PID/stat after the program's name: the state letter first (R running, S sleeping,
// T stopped …); empty when the process is gone.
std::string ProcessStat(int pid) {
  std::string stat(1024, '\0');
  FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (file == nullptr) return "";
  stat.resize(std::fread(stat.data(), 1, stat.size(), file));
  std::fclose(file);
  // The name stands in parentheses and may itself hold spaces or parentheses, so the last one
  // marks its end; adding 2 skips it and the blank after it.
  const std::size_t name = stat.rfind(')');
  return name != std::string::npos && name + 2 < stat.size() ? stat.substr(name + 2) : "";
}

char ProcessState(int pid) {
  const std::string stat = ProcessStat(pid);
  return stat.empty() ? 0 : stat[0];
}

// utime and stime, the 14th and 15th fields, in clock ticks.
milliseconds ProcessorTime(int pid) {
  std::istringstream fields(ProcessStat(pid));
  std::string field;
  long long ticks = 0;
  // Counting starts at 3 because the pid and the name are already cut off. With 100 ticks a
  // second, 120 and 30 ticks add up to 1500 ms.
  for (int index = 3; index <= 15 && fields >> field; ++index) {
    if (index >= 14) ticks += std::atoll(field.c_str());
  }
  return milliseconds(ticks * 1000 / sysconf(_SC_CLK_TCK));
}

milliseconds Left(Clock::time_point end) {
  // Clamped at zero, since poll takes a negative timeout as a wait without end.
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
  const pid_t pid = forkpty(&masterFd, nullptr, nullptr, &size);
  if (pid < 0) {
    error = std::string("forkpty: ") + std::strerror(errno);
    return nullptr;
  }
  if (pid == 0) StartChild(options);
  // Non-blocking, so that Send can turn to reading when the terminal's input is full instead of
  // hanging in write.
  fcntl(masterFd, F_SETFL, fcntl(masterFd, F_GETFL) | O_NONBLOCK);
  auto terminal = std::unique_ptr<PtyTerminal>(new PtyTerminal(masterFd, pid, options.rows, options.columns));
  terminal->asJob_ = options.asJob;
  return terminal;
}

PtyTerminal::PtyTerminal(int masterFd, int pid, int rows, int columns)
    : masterFd_(masterFd), pid_(pid), screen_(std::make_unique<EmulatedTerminal>(rows, columns, masterFd)) {}

PtyTerminal::~PtyTerminal() {
  // A reaped child's pid may belong to another process by now, so the kill is limited to a child
  // not yet waited for.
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
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else {
      ReadOnce(milliseconds(1));  // the program is busy; keep its output flowing meanwhile
    }
  }
}

void PtyTerminal::SendMouse(MouseAction action, MouseButton button, int row, int column) {
  // SGR mouse report: a drag adds 32 to the button, the column comes before the row, and a release
  // ends in "m". A drag with button value 0 at row 5, column 10 is "ESC[<32;10;5M".
  const int code = static_cast<int>(button) + (action == MouseAction::Drag ? 32 : 0);
  const char final = action == MouseAction::Release ? 'm' : 'M';
  Send("\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" + std::to_string(row) + final);
}

// True means that bytes reached the screen. False covers a timeout, an interrupted call and the
// end of output alike; closed_ tells the last one apart.
bool PtyTerminal::ReadOnce(milliseconds timeout) {
  if (closed_) return false;
  pollfd fd{masterFd_, POLLIN, 0};
  if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return false;
  std::array<char, 8192> buffer;
  const ssize_t got = read(masterFd_, buffer.data(), buffer.size());
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return false;
  if (got <= 0) {
    closed_ = true;  // every slave side is closed: the program has ended
    return false;
  }
  screen_->Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  return true;
}

bool PtyTerminal::WaitFor(const std::function<bool(const EmulatedTerminal&)>& done, milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  // The condition is tested before closed_ and the deadline, so output that came with the last
  // read still counts.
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
  // The emulator is resized first, so what the program draws in answer to the SIGWINCH from the
  // ioctl meets a screen of the new size.
  screen_->Resize(rows, columns);
  ioctl(masterFd_, TIOCSWINSZ, &size);
}

// The job's process, from its leader's list of children once it has forked.
int PtyTerminal::ProgramPid() {
  // Without a job the child is the program itself. A job's pid is looked up once and then kept; it
  // stays 0 if no child appears in time.
  if (!asJob_ || jobPid_ != 0) return asJob_ ? jobPid_ : pid_;
  const std::string children =
      "/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children";
  for (const auto end = Clock::now() + kPatience; jobPid_ == 0 && Clock::now() < end;) {
    if (FILE* file = std::fopen(children.c_str(), "r")) {
      if (std::fscanf(file, "%d", &jobPid_) != 1) jobPid_ = 0;
      std::fclose(file);
    }
    if (jobPid_ == 0) usleep(1000);
  }
  return jobPid_;
}

void PtyTerminal::Signal(int signal) { kill(ProgramPid(), signal); }

void PtyTerminal::HangUp() {
  close(masterFd_);
  // Marks the descriptor as gone, so the destructor does not close it again; closed_ keeps
  // ReadOnce off it.
  masterFd_ = -1;
  closed_ = true;
}

std::optional<ExitStatus> PtyTerminal::WaitExit(milliseconds timeout, Reading reading) {
  const auto end = Clock::now() + timeout;
  while (!exit_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exit_ = StatusOf(status);
      break;
    }
    if (Clock::now() >= end) return std::nullopt;
    // Once the terminal is closed ReadOnce returns at once, so the sleep keeps this loop from
    // spinning.
    if (reading == Reading::No || (!ReadOnce(milliseconds(10)) && closed_)) usleep(1000);
  }
  // Takes in what the program wrote just before it ended, even when the caller asked for no
  // reading during the wait.
  while (ReadOnce(milliseconds(0))) {}
  return exit_;
}

bool PtyTerminal::WaitStopped(milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (ProcessState(ProgramPid()) != 'T') {
    if (Clock::now() >= end) return false;
    ReadOnce(milliseconds(1));
  }
  while (ReadOnce(milliseconds(0))) {}
  return true;
}

bool PtyTerminal::WaitSleepingIn(std::string_view wchan, milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  const std::string path = "/proc/" + std::to_string(ProgramPid()) + "/wchan";
  for (;;) {
    std::string now(64, '\0');
    if (FILE* file = std::fopen(path.c_str(), "r")) {
      now.resize(std::fread(now.data(), 1, now.size(), file));
      std::fclose(file);
    }
    // If the file could not be opened, the string is still 64 zero bytes and a function name does
    // not match.
    if (std::string_view(now).ends_with(wchan)) return true;
    if (Clock::now() >= end) return false;
    ReadOnce(milliseconds(1));
  }
}

bool PtyTerminal::WaitBusy(milliseconds processorTime, milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  // Counts processor time since the process started, not since this call.
  while (ProcessorTime(ProgramPid()) < processorTime) {
    if (Clock::now() >= end) return false;
    ReadOnce(milliseconds(1));
  }
  return true;
}

bool PtyTerminal::WaitStalled(std::size_t bytes, milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  for (;;) {
    // Nothing is read here, unlike in the other waits: the output has to pile up. A sleeping
    // program with at least `bytes` unread counts as stalled.
    int unread = 0;
    ioctl(masterFd_, FIONREAD, &unread);
    if (ProcessState(ProgramPid()) == 'S' && unread >= 0 && static_cast<std::size_t>(unread) >= bytes)
      return true;
    if (Clock::now() >= end) return false;
    usleep(1000);
  }
}

termios PtyTerminal::Modes() const {
  termios modes{};
  // On Linux the master side answers with the settings of the program's side, so this shows the
  // modes the program has set.
  tcgetattr(masterFd_, &modes);
  return modes;
}

void PtyTerminal::SetModes(const termios& modes) { tcsetattr(masterFd_, TCSANOW, &modes); }

}  // namespace e2e
