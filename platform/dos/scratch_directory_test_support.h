// Test support: a fresh temporary directory that is the current directory for the life of the
// record, as the kit's programs run in theirs. The directory and what is in it go at the end.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace platform::dos {

struct ScratchDirectory {
  explicit ScratchDirectory(const char* prefix) : previous(std::filesystem::current_path()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary directory";
    path = pattern;
    std::filesystem::current_path(path);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(path);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  std::filesystem::path previous;
  std::filesystem::path path;
};

}  // namespace platform::dos
