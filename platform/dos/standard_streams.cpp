#include "platform/dos/standard_streams.h"

#include <unistd.h>

#include <cerrno>

namespace platform::dos {

StandardStreams DetectStandardStreams() {
  return StandardStreams{.inputRedirected = isatty(STDIN_FILENO) == 0,
                         .outputRedirected = isatty(STDOUT_FILENO) == 0};
}

void WriteStandardOutputBytes(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::optional<char> ProcessRedirection::ReadByte() {
  interrupted_ = false;
  while (inputAt_ == inputEnd_ && !inputEnded_) {
    const ssize_t got = read(STDIN_FILENO, input_.data(), input_.size());
    interrupted_ = got < 0 && errno == EINTR;
    if (interrupted_) return std::nullopt;
    inputEnded_ = got <= 0;
    inputAt_ = 0;
    inputEnd_ = got > 0 ? static_cast<std::size_t>(got) : 0;
  }
  if (inputAt_ == inputEnd_) return std::nullopt;
  return input_[inputAt_++];
}

}  // namespace platform::dos
