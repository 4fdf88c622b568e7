/*
 * Copies the kit's files from memory into a fresh folder for a session. The load functions read
 * the kit into a list, MakeSessionFolder writes such a list out, and RemoveSessionFolder deletes
 * the folder again. The folders share a name prefix, by which those left behind are found.
 */
#include "web/session_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace web {
namespace {

// An existing file or link at the path is refused, not overwritten. A failure may leave a partial
// file, which MakeSessionFolder clears by removing the whole folder.
bool WriteNewFile(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    return false;
  }
  std::size_t written = 0;
  // One write may take less than asked: if it takes 4,096 of 10,000 bytes, the next starts there
  // with 5,904 left.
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
  return close(fd) == 0;
}

bool ReadKitFile(const std::string& kitFolder, std::string_view name, KitFiles& files, std::string& error) {
  const std::filesystem::path path = std::filesystem::path(kitFolder) / name;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the kit's file " + path.string();
    return false;
  }
  files.push_back(
      {std::string(name), {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
  return true;
}

bool IsAnimationName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  // The length test rejects a bare ".fli", which has 4 characters; "A.FLI" passes, being compared
  // in lower case.
  return name.size() > 4 && name.ends_with(".fli");
}

}  // namespace

bool LoadKitScreens(const std::string& kitFolder, KitFiles& screens, std::string& error) {
  return std::all_of(kKitScreens.begin(), kKitScreens.end(),
                     [&](std::string_view name) { return ReadKitFile(kitFolder, name, screens, error); });
}

bool LoadKitAnimations(const std::string& kitFolder, KitFiles& animations, std::string& error) {
  if (!ReadKitFile(kitFolder, kIntro, animations, error)) return false;
  std::vector<std::string> names;
  std::error_code listError;
  for (const auto& entry : std::filesystem::directory_iterator(kitFolder, listError)) {
    std::error_code typeError;
    // is_regular_file follows links, so the second test is needed to leave them out.
    if (entry.is_regular_file(typeError) && !entry.is_symlink(typeError) &&
        IsAnimationName(entry.path().filename().string())) {
      names.push_back(entry.path().filename().string());
    }
  }
  // A folder that cannot be opened gives a loop of no rounds, so the error is looked at here.
  if (listError) {
    error = "cannot list the kit folder " + kitFolder + ": " + listError.message();
    return false;
  }
  // Directory order is unspecified; sorting gives the same list for the same names.
  std::sort(names.begin(), names.end());
  return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
    return ReadKitFile(kitFolder, name, animations, error);
  });
}

std::string MakeSessionFolder(const std::string& workFolder, const KitFiles& files, std::string& error) {
  std::string pattern = (std::filesystem::path(workFolder) / kSessionPrefix).string() + "XXXXXX";
  // mkdtemp replaces the six X's in place, so pattern is the folder's real path from here on.
  if (mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a session folder in " + workFolder + ": " + std::strerror(errno);
    return {};
  }
  for (const KitFile& file : files) {
    if (!WriteNewFile(pattern + "/" + file.name, file.bytes)) {
      // The message is built before the removal, which could change errno.
      error = "cannot write the kit's files into " + pattern + ": " + std::strerror(errno);
      RemoveSessionFolder(pattern);
      return {};
    }
  }
  return pattern;
}

void RemoveSessionFolder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

std::vector<std::string> LeftoverSessionFolders(const std::string& workFolder) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(workFolder, error)) {
    // The folder of a running session matches too, so these are leftovers only while no session
    // runs.
    if (entry.path().filename().string().starts_with(kSessionPrefix)) {
      found.push_back(entry.path().string());
    }
  }
  return found;
}

}  // namespace web
