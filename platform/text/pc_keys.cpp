/*
 * Builds key codes from two tables: kLayout is searched for the scan code of a printable
 * character, and kVariants holds finished codes for the named keys, one per modifier.
 * KeyForCharacter tries the control characters with keys of their own, then Ctrl+letter, then the
 * printable range, and gives scan code 0 to the rest. The rows of kVariants must stay in the order
 * of NamedKey, since CodeOf uses the enumerator as an unchecked index.
 */
#include "platform/text/pc_keys.h"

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

// The 47 pairs hold the 94 characters 0x21 to 0x7E once each, so a search matches at most one row
// and the order of the rows does not matter. The space has no row and is answered before the
// search.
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

struct Variants {
  KeyCode plain, shift, ctrl, alt;
};

// Indexed by NamedKey. Shift leaves the grey cursor keys as they are on the enhanced keyboard.
constexpr std::array<Variants, 22> kVariants{{
    {0x4800, 0x4800, 0x8D00, 0x9800},  // Up
    {0x5000, 0x5000, 0x9100, 0xA000},  // Down
    {0x4D00, 0x4D00, 0x7400, 0x9D00},  // Right
    {0x4B00, 0x4B00, 0x7300, 0x9B00},  // Left
    {0x4700, 0x4700, 0x7700, 0x9700},  // Home
    {0x4F00, 0x4F00, 0x7500, 0x9F00},  // End
    {0x4900, 0x4900, 0x8400, 0x9900},  // Page Up
    {0x5100, 0x5100, 0x7600, 0xA100},  // Page Down
    {0x5200, 0x5200, 0x9200, 0xA200},  // Ins
    {0x5300, 0x5300, 0x9300, 0xA300},  // Del
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900}, {0x3D00, 0x5600, 0x6000, 0x6A00},
    {0x3E00, 0x5700, 0x6100, 0x6B00}, {0x3F00, 0x5800, 0x6200, 0x6C00},
    {0x4000, 0x5900, 0x6300, 0x6D00}, {0x4100, 0x5A00, 0x6400, 0x6E00},
    {0x4200, 0x5B00, 0x6500, 0x6F00}, {0x4300, 0x5C00, 0x6600, 0x7000},
    {0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
}};

}  // namespace

KeyCode KeyForCharacter(std::uint8_t character) {
  // Must come before the range 1 to 26, which also holds Enter, Tab and Backspace: 0x0D would
  // become 0x320D, with the scan code of M, and not 0x1C0D. Escape is 27 and would end with scan
  // code 0.
  switch (character) {
    case 0x0D: return keys::kEnter;
    case 0x1B: return keys::kEscape;
    case 0x08: return keys::kBackspace;
    case 0x09: return keys::kTab;
    default: break;
  }
  if (character >= 1 && character <= 26) {
    // Character 3 leads to 'c' with scan code 0x2E and so to 0x2E03; the low byte stays the
    // control character.
    return MakeKey(ScanForPrintable(static_cast<char>('a' + character - 1)), character);
  }
  if (character >= 0x20 && character < 0x7F) {
    return MakeKey(ScanForPrintable(static_cast<char>(character)), character);
  }
  // Reached by 0, by 0x1C to 0x1F and by everything from 0x7F up. For 0 the result equals
  // kCtrlBreak.
  return MakeKey(0, character);
}

KeyCode AltKeyForLetter(char letter) {
  // The cast to unsigned char keeps a negative char away from tolower, whose behaviour is
  // undefined for it.
  return MakeKey(ScanForPrintable(static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))), 0);
}

KeyCode CodeOf(NamedKey key, Modifier modifier) {
  const Variants& row = kVariants[static_cast<std::size_t>(key)];
  switch (modifier) {
    case Modifier::Shift: return row.shift;
    case Modifier::Ctrl: return row.ctrl;
    case Modifier::Alt: return row.alt;
    case Modifier::None: break;
  }
  return row.plain;
}

}  // namespace platform
