// DOS file services (interrupt 21h, functions 3Ch create, 3Dh open, 3Eh close, 3Fh read,
// 40h write, 42h seek) over POSIX, with failures as the error kinds DOS and its critical-error
// handler reported, so callers can word them as the DOS programs did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::dos {

enum class DosError {
  None,
  FileNotFound,
  PathNotFound,      // ENOENT or ENOTDIR on a directory of the name
  AccessDenied,      // EACCES, EPERM, EISDIR
  SharingViolation,  // a lock held by another process (ETXTBSY, EAGAIN on a lock)
  TooManyFiles,      // EMFILE, ENFILE, and ENOSPC when creating
  InvalidHandle,
  DiskFull,        // a short write, ENOSPC or EDQUOT while writing
  WriteProtected,  // EROFS
  NotReady,        // ENOMEDIUM
  UnknownMedia,    // EMEDIUMTYPE
  WriteFault,
  NoSuchUnit,  // ENXIO, ENODEV
  IoError,     // EIO and every other failure
};

// The call a POSIX errno came from: DOS's create gave its own kinds for a missing folder
// (path not found) and a full disk (too many files, as for a full directory).
enum class FailedCall { Create, Other };

DosError ErrorFromErrno(int error, FailedCall call);

using FileHandle = int;  // DOS handles are small positive numbers; 0 is standard input

struct OpenResult {
  FileHandle handle = 0;
  DosError error = DosError::None;
};

struct TransferResult {
  std::size_t bytes = 0;
  DosError error = DosError::None;
};

struct SeekResult {
  std::int64_t position = 0;
  DosError error = DosError::None;
};

enum class SeekOrigin { Start = 0, Current = 1, End = 2 };

// Every handle the services opened is closed by the destructor, as DOS did at program end.
// A regular file opened read-only reads ahead through a buffer of its own, so many small reads
// cost one system call; reads and seeks keep the positions and results of the unbuffered file.
class FileServices {
 public:
  FileServices() = default;
  FileServices(const FileServices&) = delete;
  FileServices& operator=(const FileServices&) = delete;
  ~FileServices();

  OpenResult OpenForWriting(const std::string& name);  // an existing file, not emptied
  OpenResult Create(const std::string& name);          // created empty or emptied
  OpenResult OpenReadOnly(const std::string& name);
  TransferResult Read(FileHandle handle, std::span<std::uint8_t> destination);
  TransferResult Write(FileHandle handle, std::span<const std::uint8_t> source);
  SeekResult Seek(FileHandle handle, std::int64_t offset, SeekOrigin origin);
  DosError Truncate(FileHandle handle);  // the file cut to length 0 at its current position 0
  DosError Close(FileHandle handle);
  int OpenCount() const;

 private:
  static constexpr int kMaxHandles = 20;
  struct OpenFile {
    int fd = -1;
    // Read ahead: bytes [at, end) of `ahead` come next; the descriptor stands at `fdPosition`,
    // just behind them. Empty for files that are not read through it.
    std::vector<std::uint8_t> ahead;
    std::size_t at = 0;
    std::size_t end = 0;
    std::int64_t fdPosition = 0;
  };
  OpenFile files_[kMaxHandles];
  OpenResult Adopt(int fd, FailedCall call, std::size_t readAhead = 0);
  OpenFile* FileOf(FileHandle handle);
  TransferResult ReadAhead(OpenFile& file, std::span<std::uint8_t> destination);
  SeekResult SeekAhead(OpenFile& file, std::int64_t offset, SeekOrigin origin);
};

}  // namespace platform::dos
