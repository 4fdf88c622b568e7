/*
 * Stateless lookups from the parts of a terminal sequence to PC keys. Cursor and function keys
 * come back as a NamedKey, with the modifier found separately, and the caller joins the two into a
 * code; keypad and control bytes give a finished code at once. An empty result means the sequence
 * is not a known key, and the caller drops it or tries another lookup.
 */
#include "platform/host/terminal/key_sequences.h"

#include <array>

namespace platform::terminal {
namespace {

struct TildeRow {
  int number;
  NamedKey key;
  // The modifier that the number carries by itself, with no modifier parameter in the sequence.
  Modifier implied;
};

// The numbers have gaps, such as 16, 22, 27 and 30, so keys cannot be worked out by subtraction.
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

Modifier ModifierFromParameter(int parameter) {
  const int bits = parameter - 1;
  if (bits <= 0 || bits > 15) return Modifier::None;
  // Order decides when several are held: parameter 7 gives bits 6, Alt and Ctrl, and comes out as
  // Alt. Meta counts as Alt.
  if (bits & (2 | 8)) return Modifier::Alt;
  if (bits & 4) return Modifier::Ctrl;
  return Modifier::Shift;
}

// Capitals only; rxvt's small letters have to be converted by the caller first.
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
    default: return std::nullopt;
  }
}

std::optional<NamedKey> KeyForTildeNumber(int number, Modifier& implied) {
  for (const TildeRow& row : kTilde) {
    if (row.number == number) {
      // Written only on a match; for an unknown number the caller's value stays as it was.
      implied = row.implied;
      return row.key;
    }
  }
  return std::nullopt;
}

std::optional<KeyCode> KeypadKey(unsigned char final) {
  // The letters follow the digits in order: "y" is 9 past "p" and gives the key for "9".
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
    // Terminals differ in which of these two bytes Backspace sends, so Ctrl+H cannot be told from
    // it.
    case 0x08:
    case 0x7F: return keys::kBackspace;
    case 0x0D: return keys::kEnter;  // a lone LF is Ctrl+J, which the answer editor ignores
    case 0x1C: return 0x2B1C;        // Ctrl+backslash
    case 0x1D: return 0x1B1D;        // Ctrl+]
    case 0x1E: return 0x071E;        // Ctrl+6
    case 0x1F: return 0x0C1F;        // Ctrl+-
    default: return KeyForCharacter(byte);
  }
}

}  // namespace platform::terminal
