#include "platform/dos/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::dos {
namespace {

// Handles 0-4 belong to the standard devices; a program's own files get 5 and up, as on DOS.
constexpr int kFirstFileHandle = 5;

// Whether the directory part of `name` exists, which tells a missing file from a missing path.
bool DirectoryOfNameExists(const std::string& name) {
  const auto slash = name.find_last_of('/');
  if (slash == std::string::npos) return true;
  const std::string directory = slash == 0 ? "/" : name.substr(0, slash);
  struct stat status {};
  return stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A read or write refused on a handle of ours: the file was opened for the other direction,
// which DOS reported as access denied.
DosError TransferError(int error) {
  return error == EBADF ? DosError::AccessDenied : ErrorFromErrno(error, false);
}

bool IsDirectory(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

DosError ErrorFromErrno(int error, bool creating) {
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
  for (int& fd : fds_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

OpenResult FileServices::OpenForWriting(const std::string& name) {
  const int fd = open(name.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && !DirectoryOfNameExists(name)) return {0, DosError::PathNotFound};
  return Adopt(fd, false);
}

OpenResult FileServices::Create(const std::string& name) {
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return Adopt(fd, true);
}

OpenResult FileServices::OpenReadOnly(const std::string& name) {
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && !DirectoryOfNameExists(name)) return {0, DosError::PathNotFound};
  // DOS never opened a directory as a file.
  if (fd >= 0 && IsDirectory(fd)) {
    close(fd);
    return {0, DosError::AccessDenied};
  }
  return Adopt(fd, false);
}

OpenResult FileServices::Adopt(int fd, bool creating) {
  if (fd < 0) return {0, ErrorFromErrno(errno, creating)};
  for (int handle = kFirstFileHandle; handle < kMaxHandles; ++handle) {
    if (fds_[handle] < 0) {
      fds_[handle] = fd;
      return {handle, DosError::None};
    }
  }
  close(fd);
  return {0, DosError::TooManyFiles};
}

int FileServices::FdOf(FileHandle handle) const {
  if (handle < kFirstFileHandle || handle >= kMaxHandles) return -1;
  return fds_[handle];
}

TransferResult FileServices::Read(FileHandle handle, std::span<std::uint8_t> destination) {
  const int fd = FdOf(handle);
  if (fd < 0) return {0, DosError::InvalidHandle};
  std::size_t done = 0;
  while (done < destination.size()) {
    const ssize_t got = read(fd, destination.data() + done, destination.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {done, TransferError(errno)};
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return {done, DosError::None};
}

TransferResult FileServices::Write(FileHandle handle, std::span<const std::uint8_t> source) {
  const int fd = FdOf(handle);
  if (fd < 0) return {0, DosError::InvalidHandle};
  std::size_t done = 0;
  while (done < source.size()) {
    const ssize_t put = write(fd, source.data() + done, source.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return {done, TransferError(errno)};
    if (put == 0) return {done, DosError::DiskFull};
    done += static_cast<std::size_t>(put);
  }
  return {done, DosError::None};
}

SeekResult FileServices::Seek(FileHandle handle, std::int64_t offset, SeekOrigin origin) {
  const int fd = FdOf(handle);
  if (fd < 0) return {0, DosError::InvalidHandle};
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  const off_t position = lseek(fd, static_cast<off_t>(offset), kWhence[static_cast<int>(origin)]);
  if (position < 0) return {0, ErrorFromErrno(errno, false)};
  return {static_cast<std::int64_t>(position), DosError::None};
}

DosError FileServices::Truncate(FileHandle handle) {
  const int fd = FdOf(handle);
  if (fd < 0) return DosError::InvalidHandle;
  while (ftruncate(fd, 0) != 0) {
    if (errno != EINTR) return ErrorFromErrno(errno, false);
  }
  return DosError::None;
}

DosError FileServices::Close(FileHandle handle) {
  const int fd = FdOf(handle);
  if (fd < 0) return DosError::InvalidHandle;
  fds_[handle] = -1;
  // The descriptor is gone whatever close reports; a failure here is a late write error.
  if (close(fd) != 0 && errno != EINTR) return ErrorFromErrno(errno, false);
  return DosError::None;
}

int FileServices::OpenCount() const {
  int count = 0;
  for (int fd : fds_) count += fd >= 0 ? 1 : 0;
  return count;
}

}  // namespace platform::dos
