#include "platform/dos/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/dos/dos_names.h"

namespace platform::dos {
namespace {

// Handles 0-4 belong to the standard devices; a program's own files get 5 and up, as on DOS.

// Never wait for the other end of a FIFO, never make a terminal the controlling one.
constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

constexpr const char* kNotRegular = "not a regular file";
constexpr const char* kLinkNotFollowed = "a symbolic link, which is not followed";

// Whether the directory part of `path` exists, which tells a missing file from a missing path.
bool DirectoryOfNameExists(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return true;
  const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
  struct stat status {};
  return stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool Exists(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

// An open refused because the name is a link not followed, a FIFO with no reader, a socket or
// a device without its driver: every name that is not a regular file is access denied.
DosError OpenError(const std::string& path, int error, FailedCall call) {
  if (error == ENOENT && call != FailedCall::Create && !DirectoryOfNameExists(path))
    return DosError::PathNotFound;
  if (error == ELOOP || error == ENXIO || error == ENODEV) return DosError::AccessDenied;
  return ErrorFromErrno(error, call);
}

std::string OpenReason(int error, int flags) {
  if (error == ELOOP && (flags & O_NOFOLLOW) != 0) return kLinkNotFollowed;
  if (error == ENXIO) return kNotRegular;
  return std::strerror(error);
}

std::string FullPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(path, error);
  return error ? path : full.lexically_normal().string();
}

// A read or write refused on a handle of ours: the file was opened for the other direction,
// which DOS reported as access denied.
DosError TransferError(int error) {
  return error == EBADF ? DosError::AccessDenied : ErrorFromErrno(error, FailedCall::Other);
}

// The read-ahead a regular file gets: no more than it holds.
std::size_t ReadAheadFor(const struct stat& status, std::size_t most) {
  return std::min<std::size_t>(most, static_cast<std::size_t>(status.st_size));
}

}  // namespace

DosError ErrorFromErrno(int error, FailedCall call) {
  const bool creating = call == FailedCall::Create;
  switch (error) {
    case 0: return DosError::None;
    case ENOENT: return creating ? DosError::PathNotFound : DosError::FileNotFound;
    case ENOTDIR: return DosError::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return DosError::AccessDenied;
    case ETXTBSY:
    case EAGAIN: return DosError::SharingViolation;  // a region another process has locked
    case EMFILE:
    case ENFILE: return DosError::TooManyFiles;
    case ENOSPC:
    case EDQUOT: return creating ? DosError::TooManyFiles : DosError::DiskFull;
    case EFBIG: return DosError::DiskFull;
    case EBADF: return DosError::InvalidHandle;
    case EROFS: return DosError::WriteProtected;
    case ENXIO:
    case ENODEV: return DosError::NoSuchUnit;
    case ENOMEDIUM: return DosError::NotReady;  // a drive with no disk in it
    case EMEDIUMTYPE: return DosError::UnknownMedia;
    default: return DosError::IoError;
  }
}

FileServices::~FileServices() {
  for (OpenFile& file : files_) {
    if (file.fd >= 0) close(file.fd);
    file = {};
  }
}

OpenResult FileServices::OpenForWriting(const std::string& name) {
  return OpenRegular(FileSystemName(name), O_WRONLY | O_NOFOLLOW, "open");
}

OpenResult FileServices::Create(const std::string& name) {
  return OpenRegular(FileSystemName(name), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, "create");
}

OpenResult FileServices::OpenReadOnly(const std::string& name) {
  const std::string path = PathToRead(name);
  // A device or FIFO is not even opened; the descriptor is checked again after the open.
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    return {0, Failed(DosError::AccessDenied, "open", path, kNotRegular)};
  return OpenRegular(path, O_RDONLY, "open");
}

std::string FileServices::PathToRead(const std::string& name) const {
  std::string path = PathForReading(name);
  const bool bare = !name.empty() && name.find_first_of("\\/") == std::string::npos;
  if (kitFolder_.empty() || !bare || Exists(path)) return path;
  std::string inKit = PathForReading(name, kitFolder_);
  return Exists(inKit) ? inKit : path;
}

OpenResult FileServices::OpenRegular(const std::string& path, int flags, const char* operation) {
  const int fd = open(path.c_str(), flags | kOpenFlags, 0666);
  if (fd < 0) {
    const int error = errno;
    const DosError kind =
        OpenError(path, error, (flags & O_CREAT) != 0 ? FailedCall::Create : FailedCall::Other);
    return {0, Failed(kind, operation, path, OpenReason(error, flags))};
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return {0, Failed(DosError::AccessDenied, operation, path, kNotRegular)};
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const bool reading = (flags & O_ACCMODE) == O_RDONLY;
  return Adopt(fd, path, operation, reading ? ReadAheadFor(status, readAhead_) : 0);
}

OpenResult FileServices::Adopt(int fd, const std::string& path, const char* operation,
                               std::size_t readAhead) {
  for (int handle = kFirstFileHandle; handle < kMaxHandles; ++handle) {
    if (files_[handle].fd < 0) {
      files_[handle] = {.fd = fd, .ahead = ReadAhead(readAhead), .path = path};
      return {handle, DosError::None};
    }
  }
  close(fd);
  return {0, Failed(DosError::TooManyFiles, operation, path, "no free DOS file handle")};
}

DosError FileServices::Failed(DosError error, const char* operation, const std::string& path,
                              std::string reason) {
  lastFailure_ = {operation, FullPath(path), std::move(reason)};
  return error;
}

TransferResult FileServices::Read(FileHandle handle, std::span<std::uint8_t> destination) {
  OpenFile* file = FileOf(handle);
  if (file == nullptr) return {0, DosError::InvalidHandle};
  const ReadAhead::Transfer read = file->ahead.Read(file->fd, destination);
  return {read.bytes, read.error == 0 ? DosError::None : TransferError(read.error)};
}

TransferResult FileServices::Write(FileHandle handle, std::span<const std::uint8_t> source) {
  OpenFile* file = FileOf(handle);
  if (file == nullptr) return {0, DosError::InvalidHandle};
  const int fd = file->fd;
  std::size_t done = 0;
  while (done < source.size()) {
    const ssize_t put = write(fd, source.data() + done, source.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      const int error = errno;
      return {done, Failed(TransferError(error), "write", file->path, std::strerror(error))};
    }
    if (put == 0) return {done, Failed(DosError::DiskFull, "write", file->path, "no room left")};
    done += static_cast<std::size_t>(put);
  }
  return {done, DosError::None};
}

SeekResult FileServices::Seek(FileHandle handle, std::int64_t offset, SeekOrigin origin) {
  OpenFile* file = FileOf(handle);
  if (file == nullptr) return {0, DosError::InvalidHandle};
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  const ReadAhead::Position moved = file->ahead.Seek(file->fd, offset, kWhence[static_cast<int>(origin)]);
  if (moved.error != 0) return {0, ErrorFromErrno(moved.error, FailedCall::Other)};
  return {moved.position, DosError::None};
}

DosError FileServices::Truncate(FileHandle handle) {
  OpenFile* file = FileOf(handle);
  if (file == nullptr) return DosError::InvalidHandle;
  while (ftruncate(file->fd, 0) != 0) {
    const int error = errno;
    if (error != EINTR)
      return Failed(ErrorFromErrno(error, FailedCall::Other), "empty", file->path, std::strerror(error));
  }
  return DosError::None;
}

DosError FileServices::Close(FileHandle handle) {
  OpenFile* file = FileOf(handle);
  if (file == nullptr) return DosError::InvalidHandle;
  const int fd = file->fd;
  const std::string path = std::move(file->path);
  *file = {};
  // The descriptor is gone whatever close reports; a failure here is a late write error.
  if (close(fd) != 0 && errno != EINTR) {
    const int error = errno;
    return Failed(ErrorFromErrno(error, FailedCall::Other), "close", path, std::strerror(error));
  }
  return DosError::None;
}

FileServices::OpenFile* FileServices::FileOf(FileHandle handle) {
  if (!InRange(handle) || files_[handle].fd < 0) return nullptr;
  return &files_[handle];
}

std::string FileServices::FullPathOf(FileHandle handle) const {
  if (!InRange(handle) || files_[handle].fd < 0) return {};
  return FullPath(files_[handle].path);
}

int FileServices::OpenCount() const {
  int count = 0;
  for (const OpenFile& file : files_) count += file.fd >= 0 ? 1 : 0;
  return count;
}

}  // namespace platform::dos
