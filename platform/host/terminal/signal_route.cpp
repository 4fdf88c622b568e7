#include "platform/host/terminal/signal_route.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform::terminal {
namespace {

constexpr std::array<int, 4> kEndSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array<int, 5> kCrashSignals{SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// SIGWINCH, and SIGPIPE, which is ignored.
constexpr std::size_t kOtherSignals = 2;
constexpr std::size_t kHandled = kEndSignals.size() + kCrashSignals.size() + kOtherSignals;

struct Bytes {
  std::array<char, 128> data{};
  std::size_t length = 0;
};

struct Route {
  std::atomic<bool> installed{false};
  int ttyFd = -1;
  int wakeRead = -1;
  int wakeWrite = -1;
  termios saved{};
  Bytes closing;
  std::array<Bytes, 2> cursor{};
  std::atomic<int> cursorSlot{0};
  std::atomic<bool> endRequested{false};
  std::atomic<bool> resized{false};
  std::array<int, kHandled> signals{};
  std::array<struct sigaction, kHandled> previous{};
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

extern "C" void OnEndSignal(int) {
  const int savedErrno = errno;
  route.endRequested.store(true);
  Wake();
  errno = savedErrno;
}

extern "C" void OnResize(int) {
  const int savedErrno = errno;
  route.resized.store(true);
  Wake();
  errno = savedErrno;
}

const struct sigaction* PreviousAction(int signal) {
  for (std::size_t i = 0; i < kHandled; ++i) {
    if (route.signals[i] == signal) return &route.previous[i];
  }
  return nullptr;
}

// Puts the terminal back, then lets the signal do what it did before (a core dump, or a
// sanitizer's report) by raising it again under the earlier handler.
extern "C" void OnCrash(int signal) {
  const Bytes& move = route.cursor[static_cast<std::size_t>(route.cursorSlot.load())];
  fcntl(route.ttyFd, F_SETFL, fcntl(route.ttyFd, F_GETFL) & ~O_NONBLOCK);
  WriteAll(route.ttyFd, move.data.data(), move.length);
  WriteAll(route.ttyFd, route.closing.data.data(), route.closing.length);
  tcsetattr(route.ttyFd, TCSANOW, &route.saved);
  if (const struct sigaction* previous = PreviousAction(signal)) sigaction(signal, previous, nullptr);
  raise(signal);
}

void Handle(std::size_t slot, int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  route.signals[slot] = signal;
  sigaction(signal, &action, &route.previous[slot]);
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
  route.ttyFd = ttyFd;
  route.saved = saved;
  route.wakeRead = wakeReadFd = pipeFds[0];
  route.wakeWrite = pipeFds[1];
  route.endRequested.store(false);
  route.resized.store(false);
  std::size_t slot = 0;
  for (int signal : kEndSignals) Handle(slot++, signal, OnEndSignal);
  for (int signal : kCrashSignals) Handle(slot++, signal, OnCrash);
  Handle(slot++, SIGWINCH, OnResize);
  // A redirected standard output whose reader has gone fails its writes (EPIPE) instead of
  // killing the program with the terminal still raw; DOS had no such signal either.
  Handle(slot, SIGPIPE, SIG_IGN);
  route.installed.store(true);
  return true;
}

void RemoveSignalRoute() {
  if (!route.installed.load()) return;
  for (std::size_t i = 0; i < kHandled; ++i) sigaction(route.signals[i], &route.previous[i], nullptr);
  close(route.wakeRead);
  close(route.wakeWrite);
  route.wakeRead = route.wakeWrite = route.ttyFd = -1;
  route.installed.store(false);
}

void SetCrashClosing(std::string_view closing) { Copy(route.closing, closing); }

void SetCrashCursor(std::string_view move) {
  const int next = 1 - route.cursorSlot.load();
  Copy(route.cursor[static_cast<std::size_t>(next)], move);
  route.cursorSlot.store(next);
}

PendingSignals TakePendingSignals() {
  char drained[64];
  while (read(route.wakeRead, drained, sizeof drained) > 0) {}
  return PendingSignals{route.endRequested.load(), route.resized.exchange(false)};
}

bool EndRequested() { return route.endRequested.load(); }

}  // namespace platform::terminal
