#include "records/code_page.h"

#include <iconv.h>

#include <array>

namespace records {

std::string Utf8FromCodePage437(std::string_view bytes) {
  iconv_t converter = iconv_open("UTF-8", "IBM437");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(bytes);
  std::string out(bytes.size() * 3, '\0');  // no character of the code page takes more
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* to = out.data();
  std::size_t outLeft = out.size();
  iconv(converter, &in, &inLeft, &to, &outLeft);
  iconv_close(converter);
  out.resize(out.size() - outLeft);
  return out;
}

std::string GlyphsFromCodePage437(std::string_view bytes) {
  // clang-format off
  static constexpr std::array<std::string_view, 32> kControlGlyphs = {
      " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
      "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
  // clang-format on
  std::string shown;
  // Below 0x80 every UTF-8 byte is a character of its own.
  for (const char c : Utf8FromCodePage437(bytes)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < kControlGlyphs.size()) {
      shown += kControlGlyphs[byte];
    } else if (byte == 0x7F) {
      shown += "⌂";
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace records
