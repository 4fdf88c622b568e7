/*
 * Takes the door's descriptor out of the environment and sends it newline-ended messages; the
 * caller is not told when one is lost.
 */
#include "application/door_report.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>

namespace application {
namespace {

// A short write resumes at the first unsent byte and an interrupted one is retried; any other
// failure drops the rest.
void WriteLine(int door, const std::string& line) {
  const std::string bytes = line + "\n";
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(door, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::optional<int> TakeDoorDescriptor() {
  const char* text = std::getenv(kDoorVariable);
  if (text == nullptr) return std::nullopt;
  const std::string_view value(text);
  int door = -1;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), door);
  // Done after the parse, because value views the environment's own string, and even for a value
  // refused below, such as "7x".
  unsetenv(kDoorVariable);
  // The standard descriptors are the terminal's, never the door's.
  if (error != std::errc() || end != value.data() + value.size() || door <= 2 ||
      fcntl(door, F_SETFD, FD_CLOEXEC) != 0) {
    return std::nullopt;
  }
  return door;
}

// The size is read from the disk, so the file must be closed first: 100 bytes in /a/qorv.art give
// "record qorv.art 100".
void ReportRecordClosed(int door, const std::string& fullPath) {
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(fullPath, error);
  if (error) return;
  WriteLine(door,
            "record " + std::filesystem::path(fullPath).filename().string() + " " + std::to_string(bytes));
}

void ReportFailure(int door, const std::string& message) { WriteLine(door, "failed " + message); }

}  // namespace application
