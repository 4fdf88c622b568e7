/*
 * Keeps one scratch folder for the whole process and enters it for each visit, so files written in
 * one visit are still there in the next.
 */
#include "fuzz/fuzz_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

class ScratchFolder {
 public:
  explicit ScratchFolder(bool withKit) {
    std::error_code error;
    const fs::path base =
        fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "qorv-fuzz-XXXXXX").string();
    // mkdtemp fills in the X's in place, so the pattern is the real path only after this call.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    if (withKit) {
      for (const fs::directory_entry& entry : fs::directory_iterator(QORV_KIT_DIR)) {
        if (entry.path().extension() == ".ans") fs::copy_file(entry.path(), path_ / entry.path().filename());
      }
    }
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::current_path("/", ignored);
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

ScratchVisit::ScratchVisit(bool withKit) : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  // Built by the first visit alone: withKit has no effect on later ones.
  static const ScratchFolder folder(withKit);
  if (previous_ < 0) std::abort();
  fs::current_path(folder.path());
}

ScratchVisit::~ScratchVisit() {
  if (::fchdir(previous_) != 0) std::abort();
  ::close(previous_);
}

void WriteFile(const std::string& name, std::string_view bytes) {
  // The temporary stream closes at the end of this statement, so the file can be opened by name on
  // return; earlier contents are replaced.
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace fuzz
