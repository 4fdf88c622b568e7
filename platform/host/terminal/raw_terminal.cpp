#include "platform/host/terminal/raw_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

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
  Write(closing_);
  tcsetattr(fd_, TCSADRAIN, &saved_);
  RemoveSignalRoute();
  close(fd_);
}

void RawTerminal::SetClosingBytes(std::string_view bytes) {
  closing_ = bytes;
  SetCrashClosing(bytes);
}

void RawTerminal::SetCrashCursor(std::string_view bytes) { platform::terminal::SetCrashCursor(bytes); }

bool RawTerminal::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno != EINTR && errno != EAGAIN) {
      return false;
    }
  }
  return true;
}

WaitOutcome RawTerminal::Wait(Nanoseconds maxWait, std::string& input) {
  if (!typedAhead_.empty()) {
    input += typedAhead_;
    typedAhead_.clear();
    return WaitOutcome{.input = true};
  }
  std::array<pollfd, 2> fds{{{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}}};
  const timespec timeout = TimespecOf(maxWait);
  WaitOutcome outcome;
  const int ready = ppoll(fds.data(), fds.size(), &timeout, nullptr);
  if (ready < 0 && errno != EINTR) outcome.ended = true;
  const PendingSignals signals = TakePendingSignals();
  outcome.resized = signals.resized;
  outcome.ended = outcome.ended || signals.endRequested;
  if (ready <= 0 || fds[0].revents == 0) return outcome;
  std::array<char, kReadChunk> buffer;
  const ssize_t got = read(fd_, buffer.data(), buffer.size());
  if (got > 0) {
    input.append(buffer.data(), static_cast<std::size_t>(got));
    outcome.input = true;
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    // End of file or an error on the terminal: it hung up.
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

}  // namespace platform::terminal
