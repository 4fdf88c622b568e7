// DOS file services (interrupt 21h, functions 3Ch create, 3Dh open, 3Eh close, 3Fh read,
// 40h write, 42h seek) over POSIX, with failures as the error kinds DOS and its critical-error
// handler reported, so callers can word them as the DOS programs did. Names are DOS names
// (dos_names.h). Only regular files are opened: a FIFO, socket, device or directory is refused
// at once as access denied, without waiting for a writer or reader, and a file opened for
// writing is never reached through a symbolic link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "platform/dos/read_ahead.h"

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

// What the system said about the last operation that failed, for a line on standard error.
struct FileFailure {
  std::string operation;  // "open", "create", "write", "empty", "close"
  std::string path;       // the file's full path
  std::string reason;     // the system's words for the failure
};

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
// A regular file opened read-only reads through a ReadAhead of its own, as large as the file up
// to `readAhead` bytes; reads and seeks keep the positions and results of the unbuffered file.
class FileServices {
 public:
  // `kitFolder`: where a name without a folder that is not in the current folder is looked for
  // when it is opened for reading, as DOS's APPEND let a program find its data files.
  explicit FileServices(std::string kitFolder = {}, std::size_t readAhead = ReadAhead::kMostBytes)
      : readAhead_(readAhead), kitFolder_(std::move(kitFolder)) {}
  FileServices(const FileServices&) = delete;
  FileServices& operator=(const FileServices&) = delete;
  ~FileServices();

  OpenResult OpenForWriting(const std::string& name);  // an existing file, not emptied
  OpenResult Create(const std::string& name);          // created empty or emptied
  OpenResult OpenReadOnly(const std::string& name);
  TransferResult Read(FileHandle handle, std::span<std::uint8_t> destination);
  // What an open file has read ahead, for reads where the bytes lie; null for a handle not open.
  // A file not opened for reading holds nothing read ahead.
  ReadAhead* ReadAheadOf(FileHandle handle) {
    return InRange(handle) && files_[handle].fd >= 0 ? &files_[handle].ahead : nullptr;
  }
  TransferResult Write(FileHandle handle, std::span<const std::uint8_t> source);
  SeekResult Seek(FileHandle handle, std::int64_t offset, SeekOrigin origin);
  DosError Truncate(FileHandle handle);  // the file cut to length 0 at its current position 0
  DosError Close(FileHandle handle);
  int OpenCount() const;
  std::string FullPathOf(FileHandle handle) const;  // empty for a handle that is not open
  const FileFailure& LastFailure() const { return lastFailure_; }

 private:
  static constexpr int kFirstFileHandle = 5;  // 0-4 are DOS's standard handles
  static constexpr int kMaxHandles = 20;
  struct OpenFile {
    int fd = -1;
    ReadAhead ahead;   // no buffer for files that are not read
    std::string path;  // as opened, for what a failure reports
  };
  std::size_t readAhead_;
  OpenFile files_[kMaxHandles];
  std::string kitFolder_;
  FileFailure lastFailure_;

  OpenResult OpenRegular(const std::string& path, int flags, const char* operation);
  OpenResult Adopt(int fd, const std::string& path, const char* operation, std::size_t readAhead);
  DosError Failed(DosError error, const char* operation, const std::string& path, std::string reason);
  std::string PathToRead(const std::string& name) const;
  static bool InRange(FileHandle handle) { return handle >= kFirstFileHandle && handle < kMaxHandles; }
  OpenFile* FileOf(FileHandle handle);
};

}  // namespace platform::dos
