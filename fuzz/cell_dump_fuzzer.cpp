// Any bytes as a screen dump: either refused with a reason, or a screen that dumps back to
// the same cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/screenshot/cell_dump.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<platform::TextScreen> screen = screenshot::ParseCells(text, error);
  if (!screen) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::optional<platform::TextScreen> again = screenshot::ParseCells(screenshot::DumpCells(*screen), error);
  if (!again) std::abort();
  for (int row = 1; row <= platform::kTextRows; ++row) {
    for (int column = 1; column <= platform::kTextColumns; ++column) {
      if (!(again->At(row, column) == screen->At(row, column))) std::abort();
    }
  }
  if (!(again->cursor() == screen->cursor())) std::abort();
  return 0;
}
