// Any bytes as a PSF font: refused with a reason, or glyphs that lie inside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/fonts/psf_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<fonts::PsfFont> font = fonts::ParsePsf(bytes, error);
  if (!font) {
    if (error.empty()) std::abort();
    return 0;
  }
  auto expected = static_cast<std::size_t>(font->glyphCount) * static_cast<std::size_t>(font->height);
  if (font->rows.size() != expected || expected > size) std::abort();
  return 0;
}
