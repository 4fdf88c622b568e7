/*
 * Serves reads of a descriptor out of a buffer and counts where the descriptor stands. A read
 * first uses up the unread bytes, then either fills the rest of the destination directly or
 * refills the buffer and goes round again; with no capacity, reads and seeks work on the
 * descriptor alone. Since the descriptor runs ahead of the reader, one descriptor belongs to one
 * object, and nothing else may move it in between.
 */
#include "platform/dos/read_ahead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::dos {
namespace {

// One read call, repeated only when a signal cut it off.
ssize_t ReadOnce(int fd, std::span<std::uint8_t> destination) {
  ssize_t got;
  do {
    got = read(fd, destination.data(), destination.size());
  } while (got < 0 && errno == EINTR);
  return got;
}

// Reads until the destination is full, the file ends or an error comes.
ReadAhead::Transfer ReadFully(int fd, std::span<std::uint8_t> destination) {
  // An error keeps the count of what came before it: 8 bytes and then a failure give 8 with the
  // errno. The end of the file gives a short count with error 0.
  std::size_t done = 0;
  while (done < destination.size()) {
    const ssize_t got = ReadOnce(fd, destination.subspan(done));
    if (got < 0) return {done, errno};
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return {done, 0};
}

}  // namespace

// The count of the descriptor's position starts at 0, so a buffered descriptor must stand at the
// start of its file.
ReadAhead::ReadAhead(std::size_t capacity)
    : bytes_(capacity > 0 ? std::make_unique_for_overwrite<std::uint8_t[]>(capacity) : nullptr),
      capacity_(capacity),
      at_(bytes_.get()),
      end_(bytes_.get()) {}

ReadAhead::Transfer ReadAhead::Read(int fd, std::span<std::uint8_t> destination) {
  if (capacity_ == 0) return ReadFully(fd, destination);
  return ReadThrough(fd, destination);
}

// What the buffer holds first; a rest as large as the buffer goes straight into the destination,
// a smaller one refills the buffer.
ReadAhead::Transfer ReadAhead::ReadThrough(int fd, std::span<std::uint8_t> destination) {
  std::size_t done = 0;
  while (true) {
    // With a capacity of 8 and 3 bytes unread, a read of 10 copies 3, refills, and copies up to 7
    // on the next round.
    const std::size_t taken = std::min(static_cast<std::size_t>(end_ - at_), destination.size() - done);
    // Either pointer may be null when there is nothing to copy, and memcpy must not be given null
    // even for no bytes.
    if (taken > 0) std::memcpy(destination.data() + done, at_, taken);
    at_ += taken;
    done += taken;
    const std::span<std::uint8_t> rest = destination.subspan(done);
    if (rest.empty()) return {done, 0};
    if (rest.size() >= capacity_) {
      const Transfer direct = ReadFully(fd, rest);
      fdPosition_ += static_cast<std::int64_t>(direct.bytes);
      return {done + direct.bytes, direct.error};
    }
    const ssize_t got = ReadOnce(fd, {bytes_.get(), capacity_});
    if (got < 0) return {done, errno};
    if (got == 0) return {done, 0};
    at_ = bytes_.get();
    end_ = at_ + got;
    fdPosition_ += got;
  }
}

ReadAhead::Position ReadAhead::Seek(int fd, std::int64_t offset, int whence) {
  if (capacity_ == 0) {
    const off_t position = lseek(fd, static_cast<off_t>(offset), whence);
    return position < 0 ? Position{0, errno} : Position{static_cast<std::int64_t>(position), 0};
  }
  const std::int64_t bufferStart = fdPosition_ - (end_ - bytes_.get());
  // Where the reader is: with the descriptor at 100 and 30 bytes unread, 70. A relative seek is
  // made absolute from here, as the kernel would count from 100.
  const std::int64_t current = bufferStart + (at_ - bytes_.get());
  std::int64_t target = offset;
  if (whence == SEEK_CUR && __builtin_add_overflow(current, offset, &target)) return {0, EOVERFLOW};
  if (whence != SEEK_END && target >= bufferStart && target <= fdPosition_) {
    at_ = bytes_.get() + (target - bufferStart);
    return {target, 0};
  }
  const off_t position = whence == SEEK_END ? lseek(fd, static_cast<off_t>(offset), SEEK_END)
                                            : lseek(fd, static_cast<off_t>(target), SEEK_SET);
  if (position < 0) return {0, errno};
  at_ = end_ = bytes_.get();
  fdPosition_ = position;
  return {static_cast<std::int64_t>(position), 0};
}

}  // namespace platform::dos
