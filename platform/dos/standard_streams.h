// Whether DOS standard input and output are the console or redirected to a file or pipe, and
// the redirected ends themselves: plain bytes on file descriptors 0 and 1.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace platform::dos {

struct StandardStreams {
  bool inputRedirected = false;
  bool outputRedirected = false;
};

// Reads the state of file descriptors 0 and 1 of this process.
StandardStreams DetectStandardStreams();

// Writes `bytes` to file descriptor 1. What a failing file or pipe does not take is given up
// on: the program goes on, or is ending, either way. A signal that interrupts a write that
// blocks (a pipe nobody reads) gives the rest up as well, so the end request is looked at.
void WriteStandardOutputBytes(std::string_view bytes);

// Writes `line` and a line end to file descriptor 2: CR LF when it is a terminal, which then
// may be in raw mode (no output processing), so the line starts in column 1 either way.
void WriteStandardErrorLine(std::string_view line);

// Redirected standard input and output.
class Redirection {
 public:
  virtual ~Redirection() = default;
  virtual void Write(std::string_view bytes) = 0;
  // The next byte of input; nothing at its end, or when a signal interrupted the wait for it.
  virtual std::optional<char> ReadByte() = 0;
  // The last ReadByte gave nothing because a signal interrupted it: the input goes on.
  virtual bool Interrupted() const { return false; }
};

// File descriptors 0 and 1 of this process; input is read in blocks.
class ProcessRedirection final : public Redirection {
 public:
  void Write(std::string_view bytes) override { WriteStandardOutputBytes(bytes); }
  std::optional<char> ReadByte() override;
  bool Interrupted() const override { return interrupted_; }

 private:
  std::array<char, 4096> input_{};
  std::size_t inputAt_ = 0;
  std::size_t inputEnd_ = 0;
  bool inputEnded_ = false;
  bool interrupted_ = false;
};

}  // namespace platform::dos
