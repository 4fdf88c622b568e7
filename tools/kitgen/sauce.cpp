#include "tools/kitgen/sauce.h"

namespace kitgen {
namespace {

// Character fields are padded with blanks and cut at their width.
std::string Padded(std::string_view text, std::size_t width, char pad) {
  std::string out(text.substr(0, width));
  out.resize(width, pad);
  return out;
}

std::string Little(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
  return out;
}

constexpr std::uint8_t kCharacterData = 1;
constexpr std::uint8_t kAnsiFile = 1;
// Letter spacing 8 pixels (bits 1-2 = 01) and the VGA's tall pixels (bits 3-4 = 01); bit 0
// stays clear, so attribute bit 7 blinks as it did on the PC.
constexpr std::uint8_t kAnsiFlags = 0x0a;

}  // namespace

std::string SauceTrailer(const SauceFields& fields, std::uint32_t pictureSize) {
  std::string record = "\x1a";
  record += "SAUCE00";
  record += Padded(fields.title, 35, ' ');
  record += Padded(fields.author, 20, ' ');
  record += Padded(fields.group, 20, ' ');
  record += Padded(fields.date, 8, ' ');
  record += Little(pictureSize, 4);
  record += static_cast<char>(kCharacterData);
  record += static_cast<char>(kAnsiFile);
  record += Little(80, 2) + Little(25, 2) + Little(0, 2) + Little(0, 2);
  record += '\0';  // no comment block
  record += static_cast<char>(kAnsiFlags);
  record += Padded("IBM VGA", 22, '\0');
  return record;
}

}  // namespace kitgen
