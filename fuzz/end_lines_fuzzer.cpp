// What a program or its libraries wrote to standard error while the terminal was raw, given back
// as end lines: the first byte is a width for EndLines, the rest the text. Checks that no row is
// wider than its width and that every character but the blanks and line ends comes out, in order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host/terminal/end_lines.h"

namespace {

constexpr std::string_view kRowEnd = "\x1b[K\n";

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::size_t Columns(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char byte) { return (byte & 0xC0) != 0x80; }));
}

std::string WithoutBlanks(std::string_view text, std::string_view blanks) {
  std::string kept;
  for (char byte : text) {
    if (blanks.find(byte) == std::string_view::npos) kept += byte;
  }
  return kept;
}

// The rows' text joined, after checking that each is at most `width` columns.
std::string CheckedRows(std::string_view lines, std::size_t width) {
  std::string joined;
  while (!lines.empty()) {
    const std::size_t end = lines.find(kRowEnd);
    Check(end != std::string_view::npos);
    Check(Columns(lines.substr(0, end)) <= width);
    joined += lines.substr(0, end);
    lines.remove_prefix(end + kRowEnd.size());
  }
  return joined;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t width = std::max<std::size_t>(data[0], 1);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string_view line = text.substr(0, text.find('\n'));
  const std::string broken = platform::terminal::EndLines(line, true, width);
  Check(WithoutBlanks(CheckedRows(broken, width), " ") == WithoutBlanks(line, " "));
  const std::string held = platform::terminal::HeldEndLines(text);
  Check(WithoutBlanks(CheckedRows(held, platform::terminal::kScreenColumns), " \r") ==
        WithoutBlanks(text, " \r\n"));
  return 0;
}
