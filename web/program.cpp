/*
 * Starts a program on a new pseudo-terminal and hands back the descriptors by which the server
 * drives and watches it. StartProgram opens the terminal and the pipes and builds the arguments
 * and environment, then forks; RunChild sets up the child and replaces it with the program. A
 * close-on-exec pipe joins the two: the parent waits on it until it closes, which means the
 * program runs, or brings an errno. On each failure the parent closes what it has opened and reaps
 * the child. FindProgram settles which binary to start.
 */
#include "web/program.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace web {
namespace {

struct Terminal {
  int master = -1;
  std::string slavePath;
};

// On failure master is -1 and error is set. O_NOCTTY keeps the terminal from becoming the server's
// own controlling one, and O_CLOEXEC keeps the master out of programs started later.
Terminal OpenTerminal(std::string& error) {
  Terminal terminal;
  terminal.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char name[128] = {};
  if (terminal.master < 0 || grantpt(terminal.master) != 0 || unlockpt(terminal.master) != 0 ||
      ptsname_r(terminal.master, name, sizeof name) != 0) {
    // The message is made before close, which may change errno.
    error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
    if (terminal.master >= 0) {
      close(terminal.master);
    }
    terminal.master = -1;
    return terminal;
  }
  terminal.slavePath = name;
  // Set before the program exists, so that it finds the right size at its first look.
  SetTerminalSize(terminal.master, kColumns, kRows);
  return terminal;
}

// Typed keys never become signals and ^S never stops the output, before and after the program
// sets its own modes: the visitor's bytes are only ever input.
void QuietLineDiscipline(int fd) {
  termios modes{};
  if (tcgetattr(fd, &modes) == 0) {
    modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    tcsetattr(fd, TCSANOW, &modes);
  }
}

void CloseIfOpen(int fd) {
  if (fd >= 0) close(fd);
}

// Saves errno before write can change it and sends it as a bare int, which StartProgram reads
// back. _exit skips the exit handlers and the buffered output copied from the server by fork.
[[noreturn]] void FailChild(int report) {
  const int code = errno;
  [[maybe_unused]] const ssize_t ignored = write(report, &code, sizeof code);
  _exit(127);
}

// From here to execve only async-signal-safe calls; a failure's errno goes through `report`.
// The program gets the terminal as its standard descriptors and nothing else of the server's.
// Without a door (-1) the program gets no descriptor beyond its terminal.
[[noreturn]] void RunChild(const char* app, const char* folder, const char* slavePath, char* const argv[],
                           char* const envp[], const ProgramLimits& limits, int report, int door) {
  // Ignored signals would stay ignored across execve. The handlers go before the mask below is
  // lifted, so a signal already waiting cannot run one of the server's handlers in the child.
  for (int s = 1; s < NSIG; ++s) {
    signal(s, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Only a session leader without a terminal can take one as its controlling terminal, so this
  // comes before the open and TIOCSCTTY.
  if (setsid() < 0) FailChild(report);
  const int slave = open(slavePath, O_RDWR);
  if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) FailChild(report);
  QuietLineDiscipline(slave);
  constexpr int kReportFd = 3;
  static_assert(kDoorFd == kReportFd + 1);
  // Above the numbers they go to, so no dup2 below overwrites the other.
  const int reportAbove = fcntl(report, F_DUPFD_CLOEXEC, kDoorFd + 1);
  const int doorAbove = door < 0 ? -1 : fcntl(door, F_DUPFD_CLOEXEC, kDoorFd + 1);
  if (reportAbove < 0 || (door >= 0 && doorAbove < 0)) FailChild(report);
  // dup2 clears close-on-exec, which is wanted for 0 to 2 and the door but not for the report
  // pipe: left open across execve, it would keep the parent waiting in read. Until this has
  // succeeded, descriptor 3 may not be the pipe yet, so a failure goes through reportAbove.
  if (dup2(slave, 0) < 0 || dup2(slave, 1) < 0 || dup2(slave, 2) < 0 || dup2(reportAbove, kReportFd) < 0 ||
      fcntl(kReportFd, F_SETFD, FD_CLOEXEC) < 0 || (door >= 0 && dup2(doorAbove, kDoorFd) < 0))
    FailChild(reportAbove);
  // Closes from 4 up without a door and from 5 up with one, including the copies made above. The
  // report pipe at 3 stays for the failures still to come.
  syscall(SYS_close_range, door < 0 ? kDoorFd : kDoorFd + 1, ~0U, 0);
  if (chdir(folder) != 0) FailChild(kReportFd);
  // Soft and hard limits are equal, so an unprivileged program cannot raise its own.
  const rlimit cpu{static_cast<rlim_t>(limits.cpuSeconds), static_cast<rlim_t>(limits.cpuSeconds)};
  const rlimit size{static_cast<rlim_t>(limits.fileBytes), static_cast<rlim_t>(limits.fileBytes)};
  const rlimit noCore{0, 0};
  if (setrlimit(RLIMIT_CPU, &cpu) != 0 || setrlimit(RLIMIT_FSIZE, &size) != 0 ||
      setrlimit(RLIMIT_CORE, &noCore) != 0)
    FailChild(kReportFd);
  execve(app, argv, envp);
  FailChild(kReportFd);
}

}  // namespace

// winsize takes the rows first, the reverse of this function's parameters.
void SetTerminalSize(int terminalFd, int columns, int rows) {
  const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  ioctl(terminalFd, TIOCSWINSZ, &size);
}

StartedProgram StartProgram(const std::string& appPath, const std::string& folder,
                            const ProgramLimits& limits, Door door, std::string& error) {
  Terminal terminal = OpenTerminal(error);
  if (terminal.master < 0) {
    return {};
  }
  int report[2] = {-1, -1};
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    close(terminal.master);
    return {};
  }
  int doorPipe[2] = {-1, -1};
  if (door == Door::Open && pipe2(doorPipe, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    close(report[0]);
    close(report[1]);
    close(terminal.master);
    return {};
  }
  const std::string home = "HOME=" + folder;
  std::vector<std::string> environment = {"TERM=xterm-256color", "COLORTERM=truecolor", "PATH=/usr/bin:/bin",
                                          home, "LANG=C.UTF-8"};
  if (door == Door::Open) environment.push_back("QORV_DOOR_FD=" + std::to_string(kDoorFd));
  std::vector<char*> envp;
  // The pointers lead into the strings of environment, so the door's entry is added before this
  // loop: growing the vector afterwards could move them. All of this is done before fork because
  // the child must not allocate.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string name = std::filesystem::path(appPath).filename().string();
  char* const argv[] = {name.data(), nullptr};

  const pid_t pid = fork();
  if (pid == 0) {
    RunChild(appPath.c_str(), folder.c_str(), terminal.slavePath.c_str(), argv, envp.data(), limits,
             report[1], doorPipe[1]);
  }
  // While the parent holds a writing end, the read below would never see the end of the pipe. The
  // door's writing end is closed for the same reason.
  close(report[1]);
  CloseIfOpen(doorPipe[1]);
  int childError = 0;
  // Blocks until the child's end closes. Zero bytes mean that execve succeeded; an int is the
  // errno of the step that failed.
  const ssize_t got = pid < 0 ? 0 : read(report[0], &childError, sizeof childError);
  close(report[0]);
  if (pid < 0 || got > 0) {
    error = "cannot start " + appPath + ": " + std::strerror(pid < 0 ? errno : childError);
    if (pid > 0) {
      waitpid(pid, nullptr, 0);
    }
    CloseIfOpen(doorPipe[0]);
    close(terminal.master);
    return {};
  }
  // The child has not been waited for yet, so its pid cannot have passed to another process, even
  // if it has already ended.
  const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidFd < 0) {
    error = std::string("cannot watch the program: ") + std::strerror(errno);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    CloseIfOpen(doorPipe[0]);
    close(terminal.master);
    return {};
  }
  fcntl(terminal.master, F_SETFL, fcntl(terminal.master, F_GETFL) | O_NONBLOCK);
  if (doorPipe[0] >= 0) fcntl(doorPipe[0], F_SETFL, fcntl(doorPipe[0], F_GETFL) | O_NONBLOCK);
  return {pid, terminal.master, pidFd, doorPipe[0]};
}

// A given path is the only one tried: if it cannot be executed the result is empty, with no
// fallback to the other places.
std::string FindProgram(const std::string& given, const std::string& selfPath, std::string_view name) {
  if (!given.empty()) {
    return access(given.c_str(), X_OK) == 0 ? given : std::string();
  }
  std::error_code error;
  const std::filesystem::path beside = std::filesystem::path(selfPath).parent_path() / name;
  if (access(beside.c_str(), X_OK) == 0) {
    return beside.string();
  }
  const char* path = std::getenv("PATH");
  std::string_view rest = path == nullptr ? "" : path;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / name;
    // Empty entries are skipped: "/a::/b" tries /a and /b, not the current directory.
    if (!rest.substr(0, colon).empty() && access(candidate.c_str(), X_OK) == 0) {
      return candidate.string();
    }
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return {};
}

}  // namespace web
