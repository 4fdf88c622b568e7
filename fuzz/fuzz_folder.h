// A working folder for fuzz targets that open files by name: made once per process in memory
// (/dev/shm when there is one) and removed when the process ends normally.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// The scratch folder is the working folder while one of these lives, made on the first visit;
// with `withKit` the kit's screens are copied into it then. The working folder before is taken
// back at the end, so the fuzzer's own relative names (its corpus) stay valid.
class ScratchVisit {
 public:
  explicit ScratchVisit(bool withKit);
  ~ScratchVisit();
  ScratchVisit(const ScratchVisit&) = delete;
  ScratchVisit& operator=(const ScratchVisit&) = delete;

 private:
  int previous_;
};

void WriteFile(const std::string& name, std::string_view bytes);

}  // namespace fuzz
