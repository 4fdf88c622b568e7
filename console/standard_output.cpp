#include "console/standard_output.h"

#include <unistd.h>

#include <cerrno>

#include "console/screen_output.h"

namespace console {
namespace {

// A redirected standard output takes what it takes; the run is ending either way.
void WriteRedirected(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void WriteStandardOutput(ConsoleState& console, std::string_view text) {
  if (console.streams.outputRedirected) {
    WriteRedirected(text);
    return;
  }
  PlaceHardwareCursor(console);
  console.device.Write(text);
  TakeHardwareCursorPosition(console);
}

void StandardOutputLineEnd(ConsoleState& console) {
  if (console.streams.outputRedirected) {
    WriteRedirected("\r\n");
    return;
  }
  LineEnd(console);
  PlaceHardwareCursor(console);
}

}  // namespace console
