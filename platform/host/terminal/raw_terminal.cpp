#include "platform/host/terminal/raw_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/host.h"
#include "platform/host/terminal/end_lines.h"
#include "platform/host/terminal/signal_route.h"

namespace platform::terminal {
namespace {

constexpr std::size_t kReadChunk = 4096;

termios RawMode(termios mode) {
  cfmakeraw(&mode);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

std::string Failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

timespec TimespecOf(Nanoseconds wait) {
  const auto count = std::max<Nanoseconds::rep>(wait.count(), 0);
  return timespec{static_cast<time_t>(count / 1'000'000'000), static_cast<long>(count % 1'000'000'000)};
}

}  // namespace

std::unique_ptr<RawTerminal> RawTerminal::Open(std::string& error) {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = Failure("no terminal (/dev/tty)");
    return nullptr;
  }
  termios saved{};
  if (tcgetattr(fd, &saved) != 0) {
    error = Failure("no terminal (/dev/tty)");
    close(fd);
    return nullptr;
  }
  int wakeFd = -1;
  if (!InstallSignalRoute(fd, saved, wakeFd, error)) {
    close(fd);
    return nullptr;
  }
  const termios raw = RawMode(saved);
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    error = Failure("cannot set the terminal to raw mode");
    RemoveSignalRoute();
    close(fd);
    return nullptr;
  }
  auto terminal = std::unique_ptr<RawTerminal>(new RawTerminal(fd, wakeFd, saved));
  terminal->TakeCookedTypeAhead();
  // Writes never block unnoticed: Write waits for room itself, WriteSome takes what fits.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return terminal;
}

// Keys typed before raw mode went through the line discipline, which turned Enter's CR into
// LF; they are given back as typed, so an Enter typed early is still an Enter.
void RawTerminal::TakeCookedTypeAhead() {
  int pending = 0;
  if ((saved_.c_iflag & ICRNL) == 0 || ioctl(fd_, FIONREAD, &pending) != 0 || pending <= 0) return;
  typedAhead_.resize(static_cast<std::size_t>(pending));
  const ssize_t got = read(fd_, typedAhead_.data(), typedAhead_.size());
  typedAhead_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  std::replace(typedAhead_.begin(), typedAhead_.end(), '\n', '\r');
}

RawTerminal::~RawTerminal() {
  Close("");
  RemoveSignalRoute();
  close(fd_);
  const int signal = EndSignal();
  if (signal != 0) EndWith(signal);
  if (gone_) EndWith(SIGHUP);
}

void RawTerminal::SetClosingBytes(std::string_view bytes) {
  closing_ = bytes;
  SetCrashClosing(bytes);
}

void RawTerminal::SetLeavingBytes(std::string_view bytes) {
  leaving_ = bytes;
  SetCrashLeaving(bytes);
}

void RawTerminal::Close(std::string_view lastBytes) {
  if (closed_) return;
  closed_ = true;
  GiveBack(lastBytes);
}

// A terminal that does not read keeps the last bytes at most kClosingPatience; its termios are
// put back in any case, at once (TCSANOW: the bytes already queued were processed when written).
// What standard error held meanwhile follows, each line broken between words as an end line.
void RawTerminal::GiveBack(std::string_view lastBytes) {
  IgnoreBackgroundStops();
  WriteWithin(std::string(lastBytes) + closing_, kClosingPatience);
  tcsetattr(fd_, TCSANOW, &saved_);
  WriteWithin(HeldEndLines(TakeHeldStandardError()), kClosingPatience);
}

// The shell gets the terminal as it was, the process stops, and on SIGCONT it takes the
// terminal again.
void RawTerminal::Suspend(int signal) {
  GiveBack(leaving_);
  StopWith(signal);
  TakeBack();
}

// From the background the terminal refuses the mode change with SIGTTOU, which stops the
// process again at the next wait, until it is in the foreground.
void RawTerminal::TakeBack() {
  retaken_ = true;
  const termios raw = RawMode(saved_);
  tcsetattr(fd_, TCSANOW, &raw);
  Write(opening_);
}

bool RawTerminal::WriteWithin(std::string_view bytes, Nanoseconds patience) {
  const auto end = std::chrono::steady_clock::now() + patience;
  for (;;) {
    bytes.remove_prefix(WriteSome(bytes));
    if (bytes.empty()) return true;
    const auto left = end - std::chrono::steady_clock::now();
    if (gone_ || left <= Nanoseconds{0}) return false;
    pollfd fd{fd_, POLLOUT, 0};
    const timespec timeout = TimespecOf(std::chrono::duration_cast<Nanoseconds>(left));
    if (ppoll(&fd, 1, &timeout, nullptr) < 0 && errno != EINTR) return false;
    if ((fd.revents & (POLLERR | POLLHUP)) != 0) return false;
  }
}

bool RawTerminal::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t written = WriteSome(bytes);
    if (gone_) return false;
    bytes.remove_prefix(written);
    if (!bytes.empty() && !AwaitRoom()) return false;
  }
  return true;
}

std::size_t RawTerminal::WriteSome(std::string_view bytes) {
  std::size_t total = 0;
  while (total < bytes.size() && !gone_) {
    const ssize_t written = write(fd_, bytes.data() + total, bytes.size() - total);
    if (written > 0) {
      total += static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EAGAIN) {
      break;
    } else if (written < 0 && errno != EINTR) {
      gone_ = true;
    }
  }
  return total;
}

// Waits until the terminal takes output again; false once it hung up or a termination signal
// came, so a stalled link cannot keep the program from ending. A resize only wakes the wait:
// its flag stays for the next input wait.
bool RawTerminal::AwaitRoom() {
  for (;;) {
    std::array<pollfd, 2> fds{{{fd_, POLLOUT, 0}, {wakeFd_, POLLIN, 0}}};
    if (ppoll(fds.data(), fds.size(), nullptr, nullptr) < 0 && errno != EINTR) return false;
    if (EndRequested() || (fds[0].revents & (POLLERR | POLLHUP)) != 0) return false;
    if ((fds[0].revents & POLLOUT) != 0) return true;
    std::array<char, 64> drained;
    while (read(wakeFd_, drained.data(), drained.size()) > 0) {}
  }
}

WaitOutcome RawTerminal::Wait(Nanoseconds maxWait, std::string& input, AlsoWake also) {
  if (!typedAhead_.empty()) {
    input += typedAhead_;
    typedAhead_.clear();
    return WaitOutcome{.input = true};
  }
  const short ttyEvents = also.room ? POLLIN | POLLOUT : POLLIN;
  std::array<pollfd, 3> fds{{{fd_, ttyEvents, 0}, {wakeFd_, POLLIN, 0}, {also.fd, POLLIN, 0}}};
  const timespec timeout = TimespecOf(maxWait);
  WaitOutcome outcome;
  const int ready = ppoll(fds.data(), fds.size(), maxWait == kUntilInput ? nullptr : &timeout, nullptr);
  if (ready < 0 && errno != EINTR) outcome.ended = true;
  const PendingSignals signals = TakePendingSignals();
  outcome.ended = outcome.ended || signals.endRequested;
  if (outcome.ended) return outcome;
  if (signals.stop != 0) {
    Suspend(signals.stop);
    outcome.ended = TakePendingSignals().endRequested;  // SIGCONT's own report is handled
  } else if (signals.continued) {
    TakeBack();  // after SIGSTOP, which no handler sees: the shell may have reset the modes
  }
  outcome.redraw = signals.resized || signals.stop != 0 || signals.continued;
  outcome.woken = ready > 0 && ((fds[0].revents & POLLOUT) != 0 || fds[2].revents != 0);
  if (ready <= 0 || (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return outcome;
  std::array<char, kReadChunk> buffer;
  const ssize_t got = read(fd_, buffer.data(), buffer.size());
  if (got > 0) {
    input.append(buffer.data(), static_cast<std::size_t>(got));
    outcome.input = true;
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    // End of file or an error on the terminal: it hung up.
    gone_ = true;
    outcome.ended = true;
  }
  return outcome;
}

bool RawTerminal::EndRequested() const { return platform::terminal::EndRequested(); }

TerminalSize RawTerminal::Size() const {
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return TerminalSize{};
  return TerminalSize{size.ws_row, size.ws_col};
}

PixelSize RawTerminal::PixelArea() const {
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) != 0) return PixelSize{};
  return PixelSize{size.ws_xpixel, size.ws_ypixel};
}

}  // namespace platform::terminal
