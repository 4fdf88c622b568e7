/*
 * Wraps the plain POSIX calls on descriptors 0 to 2. Both writers share one loop that carries on
 * after a partial write, and input is handed out byte by byte from a block that is refilled only
 * once it is used up.
 */
#include "platform/dos/standard_streams.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform::dos {

StandardStreams DetectStandardStreams() {
  return StandardStreams{.inputRedirected = isatty(STDIN_FILENO) == 0,
                         .outputRedirected = isatty(STDOUT_FILENO) == 0};
}

namespace {

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void WriteStandardOutputBytes(std::string_view bytes) { WriteAll(STDOUT_FILENO, bytes); }

void WriteStandardErrorLine(std::string_view line) {
  std::string out(line);
  out += isatty(STDERR_FILENO) == 1 ? "\r\n" : "\n";
  WriteAll(STDERR_FILENO, out);
}

std::optional<char> ProcessRedirection::ReadByte() {
  interrupted_ = false;
  while (inputAt_ == inputEnd_ && !inputEnded_) {
    const ssize_t got = read(STDIN_FILENO, input_.data(), input_.size());
    interrupted_ = got < 0 && errno == EINTR;
    if (interrupted_) return std::nullopt;
    // End of file and any error but EINTR are remembered, so later calls return nothing without
    // reading again; after EINTR the next call reads on.
    inputEnded_ = got <= 0;
    inputAt_ = 0;
    inputEnd_ = got > 0 ? static_cast<std::size_t>(got) : 0;
  }
  if (inputAt_ == inputEnd_) return std::nullopt;
  return input_[inputAt_++];
}

}  // namespace platform::dos
