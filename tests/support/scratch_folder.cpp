/*
 * Creates a uniquely named folder, optionally makes it the process's working folder, and undoes
 * both on destruction. File names given to the helpers are resolved against that folder.
 */
#include "tests/support/scratch_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace test_support {

ScratchFolder::ScratchFolder(WorkIn workIn, const std::filesystem::path& parent) {
  const std::filesystem::path under = parent.empty() ? std::filesystem::temp_directory_path() : parent;
  std::string pattern = (under / "qorv-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards `pattern` holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), pattern);
  path_ = pattern;
  if (workIn == WorkIn::Folder) {
    // Also serves as the flag for the destructor: empty means the working folder was never
    // changed.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
}

ScratchFolder::~ScratchFolder() {
  // Errors are collected here and dropped, so that cleaning up does not throw from the destructor.
  std::error_code ignored;
  if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::PathOf(std::string_view name) const { return (path_ / name).string(); }

void ScratchFolder::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string ScratchFolder::Read(std::string_view name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace test_support
