// Test support: a disk that is full after so many bytes, for the life of the record. Writes
// past the limit fail with EFBIG (SIGXFSZ is ignored meanwhile, so they fail instead of ending
// the test), which DOS reported as a full disk.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace test_support {

struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limit = previous;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    previousAction = signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousAction);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  rlimit previous{};
  sighandler_t previousAction = SIG_DFL;
};

}  // namespace test_support
