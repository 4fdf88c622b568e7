#include "platform/text/keyboard.h"

#include <array>
#include <cctype>
#include <string_view>

namespace platform {
namespace {

// Scan codes of the US layout, by the unshifted and shifted character of each key.
struct KeyRow {
  std::uint8_t scan;
  std::string_view characters;
};

constexpr std::array<KeyRow, 47> kLayout{{
    {0x02, "1!"}, {0x03, "2@"},  {0x04, "3#"}, {0x05, "4$"}, {0x06, "5%"}, {0x07, "6^"}, {0x08, "7&"},
    {0x09, "8*"}, {0x0A, "9("},  {0x0B, "0)"}, {0x0C, "-_"}, {0x0D, "=+"}, {0x10, "qQ"}, {0x11, "wW"},
    {0x12, "eE"}, {0x13, "rR"},  {0x14, "tT"}, {0x15, "yY"}, {0x16, "uU"}, {0x17, "iI"}, {0x18, "oO"},
    {0x19, "pP"}, {0x1A, "[{"},  {0x1B, "]}"}, {0x1E, "aA"}, {0x1F, "sS"}, {0x20, "dD"}, {0x21, "fF"},
    {0x22, "gG"}, {0x23, "hH"},  {0x24, "jJ"}, {0x25, "kK"}, {0x26, "lL"}, {0x27, ";:"}, {0x28, "'\""},
    {0x29, "`~"}, {0x2B, "\\|"}, {0x2C, "zZ"}, {0x2D, "xX"}, {0x2E, "cC"}, {0x2F, "vV"}, {0x30, "bB"},
    {0x31, "nN"}, {0x32, "mM"},  {0x33, ",<"}, {0x34, ".>"}, {0x35, "/?"},
}};

std::uint8_t ScanForPrintable(char c) {
  if (c == ' ') return 0x39;
  for (const KeyRow& row : kLayout) {
    if (row.characters.find(c) != std::string_view::npos) return row.scan;
  }
  return 0;
}

}  // namespace

KeyCode KeyForCharacter(std::uint8_t character) {
  switch (character) {
    case 0x0D: return keys::kEnter;
    case 0x1B: return keys::kEscape;
    case 0x08: return keys::kBackspace;
    case 0x09: return keys::kTab;
    default: break;
  }
  if (character >= 1 && character <= 26) {
    return MakeKey(ScanForPrintable(static_cast<char>('a' + character - 1)), character);
  }
  if (character >= 0x20 && character < 0x7F) {
    return MakeKey(ScanForPrintable(static_cast<char>(character)), character);
  }
  return MakeKey(0, character);
}

KeyCode AltKeyForLetter(char letter) {
  return MakeKey(ScanForPrintable(static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))), 0);
}

KeyCode FunctionKey(int number, bool shifted) {
  if (number >= 1 && number <= 10) {
    const KeyCode first = shifted ? keys::kShiftF1 : keys::kF1;
    return static_cast<KeyCode>(first + ((number - 1) << 8));
  }
  if (number == 11) return shifted ? keys::kShiftF11 : keys::kF11;
  return shifted ? keys::kShiftF12 : keys::kF12;
}

std::optional<KeyCode> Keyboard::Peek() const {
  if (buffer_.empty()) return std::nullopt;
  return buffer_.front();
}

std::optional<KeyCode> Keyboard::Take() {
  if (buffer_.empty()) return std::nullopt;
  KeyCode key = buffer_.front();
  buffer_.pop_front();
  return key;
}

}  // namespace platform
