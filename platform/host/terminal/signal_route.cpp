#include "platform/host/terminal/signal_route.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

// The sanitizers' runtime, when the program is built with one: its end after a report skips
// atexit.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace platform::terminal {
namespace {

// The signals whose default ends the process, besides the crashes and the two ignored ones.
constexpr std::array<int, 15> kEndSignals{SIGTERM, SIGHUP,  SIGINT,    SIGQUIT,   SIGALRM,
                                          SIGUSR1, SIGUSR2, SIGXCPU,   SIGVTALRM, SIGPROF,
                                          SIGPOLL, SIGPWR,  SIGSTKFLT, SIGTRAP,   SIGSYS};
constexpr std::array<int, 5> kCrashSignals{SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr std::array<int, 3> kStopSignals{SIGTSTP, SIGTTIN, SIGTTOU};
constexpr std::array<int, 2> kIgnoredSignals{SIGPIPE, SIGXFSZ};

struct Bytes {
  std::array<char, 128> data{};
  std::size_t length = 0;
};

struct Route {
  std::atomic<bool> installed{false};
  pid_t owner = -1;  // a child forked meanwhile (a renderer probe) inherits the handlers, not the terminal
  int ttyFd = -1;
  int wakeRead = -1;
  int wakeWrite = -1;
  termios saved{};
  Bytes closing;
  std::array<Bytes, 2> leaving{};
  std::atomic<int> leavingSlot{0};
  std::atomic<int> endSignal{0};
  std::atomic<bool> resized{false};
  std::atomic<int> stop{0};
  std::atomic<bool> continued{false};
  // Standard error held while it is the terminal: the memory file it writes to, the terminal's
  // own descriptor it had, and how much of the file has been written out.
  int held = -1;
  int heldFrom = -1;
  std::atomic<off_t> heldOut{0};
  bool exitHookSet = false;
  std::array<bool, NSIG> taken{};
  std::array<struct sigaction, NSIG> previous{};
  std::array<struct sigaction, NSIG> ours{};
};

// The only mutable process-wide state of the system, for the signal handlers' sake.
Route route;

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, data, length);
    if (written > 0) {
      data += written;
      length -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno != EINTR) {
      return;
    }
  }
}

void Wake() {
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = write(route.wakeWrite, &byte, 1);
}

void SetDefault(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void Unblock(int signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// The next piece of held standard error not yet written out; 0 at its end. Async-signal-safe.
std::size_t ReadHeld(char* buffer, std::size_t size) {
  if (route.held < 0) return 0;
  const off_t from = route.heldOut.load();
  if (lseek(route.held, from, SEEK_SET) != from) return 0;
  const ssize_t got = read(route.held, buffer, size);
  if (got <= 0) return 0;
  route.heldOut.store(from + got);
  return static_cast<std::size_t>(got);
}

// When standard error is the controlling terminal, it writes to a memory file from now on;
// appending, so that writers never overwrite each other and the reading place is free.
void HoldStandardError() {
  if (route.ttyFd < 0 || tcgetsid(STDERR_FILENO) < 0) return;
  const int held = memfd_create("held standard error", MFD_CLOEXEC);
  if (held < 0) return;
  const int from = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (from < 0 || fcntl(held, F_SETFL, O_APPEND) != 0 || dup2(held, STDERR_FILENO) < 0) {
    if (from >= 0) close(from);
    close(held);
    return;
  }
  route.held = held;
  route.heldFrom = from;
  route.heldOut.store(0);
}

// Standard error is the terminal again, and what it held and was not written out follows.
// Async-signal-safe; the descriptors stay open for the route's removal.
void GiveBackStandardError() {
  if (route.held < 0) return;
  dup2(route.heldFrom, STDERR_FILENO);
  char buffer[1024];
  for (std::size_t got; (got = ReadHeld(buffer, sizeof buffer)) > 0;) WriteAll(STDERR_FILENO, buffer, got);
}

// What a crash, or an exit from inside (a library that gives up), does first: the terminal as
// it should stay, its termios, and the messages held meanwhile, where the shell will see them.
void PutBack() {
  if (getpid() != route.owner) return;
  const Bytes& leaving = route.leaving[static_cast<std::size_t>(route.leavingSlot.load())];
  fcntl(route.ttyFd, F_SETFL, fcntl(route.ttyFd, F_GETFL) & ~O_NONBLOCK);
  WriteAll(route.ttyFd, leaving.data.data(), leaving.length);
  WriteAll(route.ttyFd, route.closing.data.data(), route.closing.length);
  tcsetattr(route.ttyFd, TCSANOW, &route.saved);
  GiveBackStandardError();
}

// Puts the terminal back, then lets the signal do what it did before (a core dump, or a
// sanitizer's report) by raising it again under the earlier handler.
void Crash(int signal) {
  PutBack();
  sigaction(signal, &route.previous[static_cast<std::size_t>(signal)], nullptr);
  raise(signal);
}

extern "C" void OnCrash(int signal) { Crash(signal); }

// exit() from a library (Xlib's on a lost display), or a sanitizer's end after its report,
// skips the terminal's own end.
extern "C" void OnExitFromInside() {
  if (route.installed.load()) PutBack();
}

// A breakpoint or a refused system call (si_code above 0: the kernel's own) is a crash; the
// same signal sent by kill or raise asks the run to end.
extern "C" void OnEndSignal(int signal, siginfo_t* info, void*) {
  if ((signal == SIGTRAP || signal == SIGSYS) && info != nullptr && info->si_code > 0) return Crash(signal);
  const int savedErrno = errno;
  int none = 0;
  route.endSignal.compare_exchange_strong(none, signal);
  Wake();
  errno = savedErrno;
}

extern "C" void OnStop(int signal) {
  const int savedErrno = errno;
  route.stop.store(signal);
  Wake();
  errno = savedErrno;
}

extern "C" void OnContinue(int) {
  const int savedErrno = errno;
  route.continued.store(true);
  Wake();
  errno = savedErrno;
}

extern "C" void OnResize(int) {
  const int savedErrno = errno;
  route.resized.store(true);
  Wake();
  errno = savedErrno;
}

enum class Restart { No, Yes };

void Take(int signal, struct sigaction action) {
  sigemptyset(&action.sa_mask);
  const auto slot = static_cast<std::size_t>(signal);
  route.taken[slot] = true;
  route.ours[slot] = action;
  sigaction(signal, &action, &route.previous[slot]);
}

void Handle(int signal, void (*handler)(int), Restart restart) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = restart == Restart::Yes ? SA_RESTART : 0;
  Take(signal, action);
}

// End signals interrupt what they find blocking: no SA_RESTART.
void HandleEnd(int signal) {
  struct sigaction action {};
  action.sa_sigaction = OnEndSignal;
  action.sa_flags = SA_SIGINFO;
  Take(signal, action);
}

void SetExitHooks() {
  if (std::exchange(route.exitHookSet, true)) return;
  atexit(OnExitFromInside);
  if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(OnExitFromInside);
}

void Copy(Bytes& target, std::string_view bytes) {
  target.length = std::min(bytes.size(), target.data.size());
  std::copy_n(bytes.begin(), target.length, target.data.begin());
}

}  // namespace

bool InstallSignalRoute(int ttyFd, const termios& saved, int& wakeReadFd, std::string& error) {
  if (route.installed.load()) {
    error = "the terminal is in use by this program already";
    return false;
  }
  int pipeFds[2];
  if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  route.owner = getpid();
  route.ttyFd = ttyFd;
  route.saved = saved;
  route.wakeRead = wakeReadFd = pipeFds[0];
  route.wakeWrite = pipeFds[1];
  route.endSignal.store(0);
  route.resized.store(false);
  route.stop.store(0);
  route.continued.store(false);
  route.taken.fill(false);
  for (int signal : kEndSignals) HandleEnd(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) HandleEnd(signal);
  for (int signal : kCrashSignals) Handle(signal, OnCrash, Restart::No);
  // A stop signal raised by the terminal for a read or a mode change from the background must
  // interrupt that call: restarted, it would raise the signal again for ever.
  for (int signal : kStopSignals) Handle(signal, OnStop, Restart::No);
  Handle(SIGCONT, OnContinue, Restart::Yes);
  Handle(SIGWINCH, OnResize, Restart::Yes);
  // DOS had neither signal: a write to a pipe without a reader fails (EPIPE), one past the file
  // size limit fails (EFBIG, "Disk full").
  for (int signal : kIgnoredSignals) Handle(signal, SIG_IGN, Restart::No);
  HoldStandardError();
  SetExitHooks();
  route.installed.store(true);
  return true;
}

void RemoveSignalRoute() {
  if (!route.installed.load()) return;
  for (int signal = 1; signal < NSIG; ++signal) {
    if (route.taken[static_cast<std::size_t>(signal)])
      sigaction(signal, &route.previous[static_cast<std::size_t>(signal)], nullptr);
  }
  close(route.wakeRead);
  close(route.wakeWrite);
  GiveBackStandardError();
  if (route.held >= 0) {
    close(route.held);
    close(route.heldFrom);
  }
  route.wakeRead = route.wakeWrite = route.ttyFd = route.held = route.heldFrom = -1;
  route.installed.store(false);
}

std::string TakeHeldStandardError() {
  std::string held;
  char buffer[4096];
  for (std::size_t got; (got = ReadHeld(buffer, sizeof buffer)) > 0;) held.append(buffer, got);
  return held;
}

void SetCrashClosing(std::string_view closing) { Copy(route.closing, closing); }

void SetCrashLeaving(std::string_view leaving) {
  const int next = 1 - route.leavingSlot.load();
  Copy(route.leaving[static_cast<std::size_t>(next)], leaving);
  route.leavingSlot.store(next);
}

PendingSignals TakePendingSignals() {
  char drained[64];
  while (read(route.wakeRead, drained, sizeof drained) > 0) {}
  return PendingSignals{.endRequested = EndRequested(),
                        .resized = route.resized.exchange(false),
                        .stop = route.stop.exchange(0),
                        .continued = route.continued.exchange(false)};
}

bool EndRequested() { return route.endSignal.load() != 0; }

int EndSignal() { return route.endSignal.load(); }

void IgnoreBackgroundStops() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTTOU, &action, nullptr);
}

void StopWith(int signal) {
  SetDefault(signal);
  Unblock(signal);
  raise(signal);
  if (!route.installed.load()) return;
  for (int stop : kStopSignals) sigaction(stop, &route.ours[static_cast<std::size_t>(stop)], nullptr);
}

void EndWith(int signal) {
  SetDefault(signal);
  Unblock(signal);
  raise(signal);
  _exit(128 + signal);
}

}  // namespace platform::terminal
