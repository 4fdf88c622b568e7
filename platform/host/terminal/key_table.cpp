/*
 * Two steps lead from a terminal sequence to a key code, and both are here. The lookups name the
 * key and reduce the modifiers to a single one; CodeOf then picks the code from a table with one
 * row per key and one column per modifier. Keypad and control bytes skip the table and yield their
 * code directly. Everything is constant data and pure functions, so calls may come in any order.
 */
#include "platform/host/terminal/key_table.h"

#include <array>

namespace platform::terminal {
namespace {

struct Variants {
  // The rows below are filled by position, so changing this order would swap codes without an
  // error.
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

struct TildeRow {
  int number;
  NamedKey key;
  Modifier implied;
};

// The size must match the number of rows. A missing row would be filled with zeros, and number 0,
// which the decoder passes when a sequence has no number, would then match it as a key.
constexpr std::array<TildeRow, 28> kTilde{{
    {1, NamedKey::Home, Modifier::None},   {2, NamedKey::Insert, Modifier::None},
    {3, NamedKey::Delete, Modifier::None}, {4, NamedKey::End, Modifier::None},
    {5, NamedKey::PageUp, Modifier::None}, {6, NamedKey::PageDown, Modifier::None},
    {7, NamedKey::Home, Modifier::None},   {8, NamedKey::End, Modifier::None},
    {11, NamedKey::F1, Modifier::None},    {12, NamedKey::F2, Modifier::None},
    {13, NamedKey::F3, Modifier::None},    {14, NamedKey::F4, Modifier::None},
    {15, NamedKey::F5, Modifier::None},    {17, NamedKey::F6, Modifier::None},
    {18, NamedKey::F7, Modifier::None},    {19, NamedKey::F8, Modifier::None},
    {20, NamedKey::F9, Modifier::None},    {21, NamedKey::F10, Modifier::None},
    {23, NamedKey::F11, Modifier::None},   {24, NamedKey::F12, Modifier::None},
    {25, NamedKey::F3, Modifier::Shift},   {26, NamedKey::F4, Modifier::Shift},
    {28, NamedKey::F5, Modifier::Shift},   {29, NamedKey::F6, Modifier::Shift},
    {31, NamedKey::F7, Modifier::Shift},   {32, NamedKey::F8, Modifier::Shift},
    {33, NamedKey::F9, Modifier::Shift},   {34, NamedKey::F10, Modifier::Shift},
}};

}  // namespace

KeyCode CodeOf(NamedKey key, Modifier modifier) {
  // The enum value is the row number and is not range-checked: F3 is 12, so Ctrl+F3 reads 0x6000
  // from the thirteenth row. Adding or moving a NamedKey means changing the table in the same
  // place.
  const Variants& row = kVariants[static_cast<std::size_t>(key)];
  switch (modifier) {
    case Modifier::Shift: return row.shift;
    case Modifier::Ctrl: return row.ctrl;
    case Modifier::Alt: return row.alt;
    // Listed instead of a default label, so that compilers can warn when a new modifier is not
    // handled.
    case Modifier::None: break;
  }
  return row.plain;
}

Modifier ModifierFromParameter(int parameter) {
  const int bits = parameter - 1;
  // Parameter 1 means no modifier. Zero, negative numbers and anything above 16 are treated the
  // same, so the key still works, just unmodified.
  if (bits <= 0 || bits > 15) return Modifier::None;
  if (bits & (2 | 8)) return Modifier::Alt;
  // Reached only without Alt or Meta: 5 gives bits 4 and 6 gives bits 5, Ctrl with Shift, and both
  // come out as Ctrl.
  if (bits & 4) return Modifier::Ctrl;
  return Modifier::Shift;
}

std::optional<NamedKey> KeyForFinal(unsigned char final) {
  switch (final) {
    case 'A': return NamedKey::Up;
    case 'B': return NamedKey::Down;
    case 'C': return NamedKey::Right;
    case 'D': return NamedKey::Left;
    case 'H': return NamedKey::Home;
    case 'F': return NamedKey::End;
    case 'P': return NamedKey::F1;
    case 'Q': return NamedKey::F2;
    case 'R': return NamedKey::F3;
    case 'S': return NamedKey::F4;
    // Not an error: after SS3 the decoder goes on to try the small arrow letters and then the
    // keypad.
    default: return std::nullopt;
  }
}

std::optional<NamedKey> KeyForTildeNumber(int number, Modifier& implied) {
  // A short linear search; each number appears once, so the order of rows does not matter.
  for (const TildeRow& row : kTilde) {
    if (row.number == number) {
      implied = row.implied;
      return row.key;
    }
  }
  return std::nullopt;
}

std::optional<KeyCode> KeypadKey(unsigned char final) {
  // These give the same codes as the typed characters, so a keypad "0" cannot be told from the "0"
  // in the main row.
  if (final >= 'p' && final <= 'y') return KeyForCharacter(static_cast<std::uint8_t>('0' + (final - 'p')));
  switch (final) {
    case 'M': return keys::kEnter;
    case 'X': return KeyForCharacter('=');
    case 'j': return KeyForCharacter('*');
    case 'k': return KeyForCharacter('+');
    case 'l': return KeyForCharacter(',');
    case 'm': return KeyForCharacter('-');
    case 'n': return KeyForCharacter('.');
    case 'o': return KeyForCharacter('/');
    default: return std::nullopt;
  }
}

KeyCode ControlKey(std::uint8_t byte) {
  switch (byte) {
    case 0x00: return 0x0300;  // Ctrl+@ (Ctrl+2 on the PC)
    case 0x08:
    case 0x7F: return keys::kBackspace;
    case 0x0D: return keys::kEnter;  // a lone LF is Ctrl+J, which the answer editor ignores
    case 0x1C: return 0x2B1C;        // Ctrl+backslash
    case 0x1D: return 0x1B1D;        // Ctrl+]
    case 0x1E: return 0x071E;        // Ctrl+6
    case 0x1F: return 0x0C1F;        // Ctrl+-
    // Ctrl+letters, Tab and a lone LF end up here: byte 0x01 gives 0x1E01, the scan code of A with
    // character 1. The decoder takes ESC out before calling this.
    default: return KeyForCharacter(byte);
  }
}

}  // namespace platform::terminal
