// Test support: a fresh folder under the system's temporary folder, removed with what is in it
// at the end. A test can work in it, as the kit's programs run in their own folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

// Where the test works while the folder lives.
enum class WorkIn { Unchanged, Folder };

class ScratchFolder {
 public:
  // Under the system's temporary folder, or under `parent` when one is given.
  explicit ScratchFolder(WorkIn workIn = WorkIn::Unchanged, const std::filesystem::path& parent = {});
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string PathOf(std::string_view name) const;
  void Write(std::string_view name, std::string_view bytes) const;
  // The whole file; empty when there is none.
  std::string Read(std::string_view name) const;

 private:
  std::filesystem::path previous_;  // the working folder to go back to, if the test left it
  std::filesystem::path path_;
};

}  // namespace test_support
