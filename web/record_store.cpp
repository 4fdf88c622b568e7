/*
 * Puts a finished record from a session's folder into the records folder and reports the outcome
 * in a `Collected`. `Collect` matches the claim to a known file name and opens the session folder;
 * `Keep` then checks, syncs and reads the file through one descriptor before naming it with
 * `LinkUnderFreshName`, or with `CopyIn` when a link cannot cross file systems. `Keep` reads errno
 * after a failed link or copy, both to choose the copy and to word the problem, so nothing that
 * changes errno may come in between.
 */
#include "web/record_store.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace web {
namespace {

constexpr int kNameAttempts = 16;

std::string RandomHex() {
  unsigned char bytes[8] = {};
  std::size_t got = 0;
  while (got < sizeof bytes) {
    // getrandom may give fewer bytes than asked, or fail when a signal interrupts it, so the loop
    // runs until all eight are there.
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    }
  }
  char text[17] = {};
  for (std::size_t i = 0; i < sizeof bytes; ++i) {
    // Each call writes two digits and a zero that the next call overwrites; byte 7 fills places 14
    // to 16, the end of `text`.
    std::snprintf(text + 2 * i, 3, "%02x", bytes[i]);
  }
  return text;
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    // A write that takes nothing counts as a failure: `size` would not shrink and the loop might
    // never end.
    if (n <= 0) {
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool CopyBytes(int from, int to) {
  char buffer[16384];
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return false;
    }
    if (n == 0) {
      return true;
    }
    if (!WriteAll(to, buffer, static_cast<std::size_t>(n))) {
      return false;
    }
  }
}

// Appends from the descriptor's present offset and leaves it at the end of the file, which is why
// `CopyIn` has to rewind.
bool ReadAll(int fd, std::string& bytes) {
  char buffer[16384];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

std::string_view ExtensionOf(const RecordFile& file) {
  // The name must hold a dot, or substr would throw on npos; each entry of `kRecordFiles` has one,
  // so "qorv.art" gives ".art".
  return file.fileName.substr(file.fileName.rfind('.'));
}

}  // namespace

std::string FreshRecordName(const RecordFile& file) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32] = {};
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return std::string(stamp) + "-" + std::string(file.role) + "-" + RandomHex() +
         std::string(ExtensionOf(file));
}

RecordStore::RecordStore(const std::string& folder, RecordNamer namer)
    : folder_(folder), namer_(std::move(namer)) {
  std::error_code error;
  // The error is not looked at, because the open below settles whether the folder can be used.
  std::filesystem::create_directories(folder, error);
  folderFd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd_ < 0) {
    problem_ = "cannot use the records folder " + folder + ": " + std::strerror(errno);
  }
}

RecordStore::~RecordStore() {
  if (folderFd_ >= 0) {
    close(folderFd_);
  }
}

Collected RecordStore::Collect(const std::string& sessionFolder, const RecordClaim& claim,
                               std::size_t limitBytes) {
  Collected collected;
  const auto file = std::find_if(kRecordFiles.begin(), kRecordFiles.end(), [&](const RecordFile& candidate) {
    return candidate.fileName == claim.fileName;
  });
  // Only names in the table go further, so a claim cannot bring in a path. `failed` stays false,
  // as the disk is not at fault.
  if (file == kRecordFiles.end()) {
    collected.problem = std::string(claim.fileName) + " is no record file";
    return collected;
  }
  const int sessionFd = open(sessionFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (sessionFd < 0) {
    collected.problem = "cannot open the session folder: " + std::string(std::strerror(errno));
    collected.failed = true;
    return collected;
  }
  Keep(sessionFd, *file, claim, limitBytes, collected);
  close(sessionFd);
  return collected;
}

// The record is synced where it is, then linked in (a link never replaces a name) and the
// records folder synced; across file systems it is copied in under a temporary name first.
void RecordStore::Keep(int sessionFd, const RecordFile& file, const RecordClaim& claim,
                       std::size_t limitBytes, Collected& collected) {
  const std::string fileName(file.fileName);
  // Non-blocking, so a pipe put there cannot stall the server; it is refused as not plain.
  const int fd = openat(sessionFd, fileName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    collected.problem = "cannot open " + fileName + ": " + std::strerror(errno);
    return;
  }
  struct stat facts {};
  std::string name;
  // The facts come from the open descriptor, so they describe the very file that is synced and
  // read below. Once the sizes agree, `claim.bytes` is the real size and can be held against the
  // limit.
  if (fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
    collected.problem = fileName + " is not a plain file";
  } else if (static_cast<std::size_t>(facts.st_size) != claim.bytes) {
    collected.problem = fileName + " is " + std::to_string(facts.st_size) + " bytes, not the " +
                        std::to_string(claim.bytes) + " the program wrote";
  } else if (claim.bytes > limitBytes) {
    collected.problem = fileName + " is larger than the record limit";
  } else if (fsync(fd) != 0) {
    collected.problem = "cannot sync " + fileName + ": " + std::strerror(errno);
    collected.failed = true;
  } else if (!ReadAll(fd, collected.bytes)) {
    collected.problem = "cannot read " + fileName + ": " + std::strerror(errno);
    collected.failed = true;
  } else if (LinkUnderFreshName(sessionFd, fileName.c_str(), file, name) ||
             (errno == EXDEV && CopyIn(fd, file, name))) {
    // The earlier sync covered the file but not its new directory entry, so the name is reported
    // only after the folder is synced too.
    if (fsync(folderFd_) == 0) {
      collected.name = name;
    } else {
      collected.problem = "cannot sync the records folder: " + std::string(std::strerror(errno));
      collected.failed = true;
    }
  } else {
    collected.problem = "cannot move " + fileName + " into " + folder_ + ": " + std::strerror(errno);
    collected.failed = true;
  }
  // `bytes` was filled before the link was tried, so a failure after that has to empty it.
  if (collected.name.empty()) collected.bytes.clear();
  close(fd);
}

bool RecordStore::LinkUnderFreshName(int fromDirFd, const char* fromName, const RecordFile& file,
                                     std::string& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = namer_(file);
    if (linkat(fromDirFd, fromName, folderFd_, name.c_str(), 0) == 0) {
      return true;
    }
    // Only a taken name is worth another try; any other error returns at once with errno intact,
    // and EXDEV then sends `Keep` to `CopyIn`.
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

bool RecordStore::CopyIn(int sourceFd, const RecordFile& file, std::string& name) {
  const std::string incoming = ".incoming-" + RandomHex();
  const int fd =
      openat(folderFd_, incoming.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    return false;
  }
  // `ReadAll` left the source at its end, hence the rewind. The copy is synced before it gets its
  // final name, so that name cannot stand for half a record.
  const bool copied = lseek(sourceFd, 0, SEEK_SET) == 0 && CopyBytes(sourceFd, fd) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  const bool linked = copied && closed && LinkUnderFreshName(folderFd_, incoming.c_str(), file, name);
  // unlinkat may change errno, and `Keep` reports the cause of the failed copy or link. Removing
  // the temporary name leaves a linked record in place under its other name.
  const int saved = errno;
  unlinkat(folderFd_, incoming.c_str(), 0);
  errno = saved;
  return linked;
}

}  // namespace web
