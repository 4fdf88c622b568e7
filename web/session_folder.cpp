/*
 * Gives each session a private folder filled from screen bytes held in memory. LoadKitScreens
 * reads the kit into a KitScreens, and MakeSessionFolder then writes those bytes out for each new
 * folder without touching the kit again. Failures to load or create come back as a result with an
 * error text, while removal and the search for leftovers ignore errors.
 */
#include "web/session_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace web {
namespace {

// Fails if the path already exists, even as a symbolic link. A failed write can leave part of the
// file behind, which MakeSessionFolder clears away with the folder.
bool WriteNewFile(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    return false;
  }
  std::size_t written = 0;
  // A write may take fewer bytes than asked or be interrupted by a signal, so the loop continues
  // from what has been written.
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      close(fd);
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  // Some file systems report a write error only on close, so its result counts too.
  return close(fd) == 0;
}

}  // namespace

// Stops at the first screen it cannot open; those before it have already been replaced in
// `screens`.
bool LoadKitScreens(const std::string& kitFolder, KitScreens& screens, std::string& error) {
  for (std::size_t i = 0; i < kKitScreens.size(); ++i) {
    const std::filesystem::path path = std::filesystem::path(kitFolder) / kKitScreens[i];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = "cannot read the kit's screen " + path.string();
      return false;
    }
    screens.bytes[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return true;
}

std::string MakeSessionFolder(const std::string& workFolder, const KitScreens& screens, std::string& error) {
  std::string pattern = (std::filesystem::path(workFolder) / kSessionPrefix).string() + "XXXXXX";
  // mkdtemp replaces the six X's in place, so from here on `pattern` is the new folder's real
  // path.
  if (mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a session folder in " + workFolder + ": " + std::strerror(errno);
    return {};
  }
  for (std::size_t i = 0; i < kKitScreens.size(); ++i) {
    if (!WriteNewFile(pattern + "/" + std::string(kKitScreens[i]), screens.bytes[i])) {
      // The text is built before the removal, which could overwrite errno.
      error = "cannot write the kit's screens into " + pattern + ": " + std::strerror(errno);
      RemoveSessionFolder(pattern);
      return {};
    }
  }
  return pattern;
}

// A folder that is already gone is no error.
void RemoveSessionFolder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

std::vector<std::string> LeftoverSessionFolders(const std::string& workFolder) {
  std::vector<std::string> found;
  std::error_code error;
  // If the work folder cannot be opened, the iterator starts at its end and the result is empty.
  for (const auto& entry : std::filesystem::directory_iterator(workFolder, error)) {
    if (entry.path().filename().string().starts_with(kSessionPrefix)) {
      found.push_back(entry.path().string());
    }
  }
  return found;
}

}  // namespace web
