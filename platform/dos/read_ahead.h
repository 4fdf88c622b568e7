// What a file opened for reading has read ahead: one buffer as large as the file, up to a bound,
// filled by one read of the descriptor, so that many small reads cost one system call and a
// program that goes back over the file costs none. Reads and seeks through it end where the
// descriptor's own would have, with the same results. The buffer is a copy, never a map of the
// file: a file cut short or grown while open reads as it stood when the buffer was filled, and
// beyond the buffer as it stands now; it cannot raise SIGBUS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace platform::dos {

class ReadAhead {
 public:
  // Up to this much of a file is held; a larger file is read through the buffer in parts of
  // this size, each refilled when it is used up.
  static constexpr std::size_t kMostBytes = 64 * 1024 * 1024;

  struct Transfer {
    std::size_t bytes = 0;
    int error = 0;  // errno of a failed read, 0 for none
  };
  struct Position {
    std::int64_t position = 0;
    int error = 0;  // errno of a failed seek, 0 for none
  };

  // No buffer: reads and seeks go straight to the descriptor.
  ReadAhead() = default;
  explicit ReadAhead(std::size_t capacity);

  // The bytes from the read position on that the buffer holds. Valid until the next read, take
  // or seek.
  std::span<const std::uint8_t> Peek() const { return {at_, end_}; }
  // A read of `count` bytes served where they lie in the buffer, valid as Peek's; empty, and
  // the position kept, when they are not all there.
  std::span<const std::uint8_t> Take(std::size_t count) {
    if (count == 0 || static_cast<std::size_t>(end_ - at_) < count) return {};
    const std::span<const std::uint8_t> taken(at_, count);
    at_ += count;
    return taken;
  }
  // read(2) of `fd` into `destination` until it is full, the file ends or an error comes.
  Transfer Read(int fd, std::span<std::uint8_t> destination);
  // lseek(2) of `fd` with SEEK_SET, SEEK_CUR or SEEK_END; a target within the buffer only moves
  // the read position. A failed seek leaves everything as it was.
  Position Seek(int fd, std::int64_t offset, int whence);

 private:
  Transfer ReadThrough(int fd, std::span<std::uint8_t> destination);

  // Bytes [at_, end_) of the buffer come next; the descriptor stands at `fdPosition_`, just
  // behind them. Pointers, not offsets: a frame read in place costs no addition to find its
  // bytes.
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t capacity_ = 0;
  const std::uint8_t* at_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  std::int64_t fdPosition_ = 0;
};

}  // namespace platform::dos
