// The PC's key codes as interrupt 16h of an enhanced keyboard reported them: 16 bits, the scan
// code in the high byte and the character in the low byte, and what each key gives with Shift,
// Ctrl or Alt held on a US keyboard.
#pragma once

#include <cstdint>

namespace platform {

using KeyCode = std::uint16_t;

// The codes the programs compare against; a character key is MakeKey(scan, character).
namespace keys {
inline constexpr KeyCode kCtrlBreak = 0x0000;
// A character typed that code page 437 has no form for: no PC key gives it, so every table of
// keys refuses it or lets it pass (the scan code is the keyboard's overrun code).
inline constexpr KeyCode kNoCodePageForm = 0xFF00;
inline constexpr KeyCode kEnter = 0x1C0D;
inline constexpr KeyCode kEscape = 0x011B;
inline constexpr KeyCode kBackspace = 0x0E08;
inline constexpr KeyCode kTab = 0x0F09;
inline constexpr KeyCode kHome = 0x4700;
inline constexpr KeyCode kUp = 0x4800;
inline constexpr KeyCode kPageUp = 0x4900;
inline constexpr KeyCode kLeft = 0x4B00;
inline constexpr KeyCode kRight = 0x4D00;
inline constexpr KeyCode kEnd = 0x4F00;
inline constexpr KeyCode kDown = 0x5000;
inline constexpr KeyCode kPageDown = 0x5100;
inline constexpr KeyCode kInsert = 0x5200;
inline constexpr KeyCode kDelete = 0x5300;
inline constexpr KeyCode kCtrlLeft = 0x7300;
inline constexpr KeyCode kCtrlRight = 0x7400;
inline constexpr KeyCode kCtrlEnd = 0x7500;
inline constexpr KeyCode kCtrlHome = 0x7700;
inline constexpr KeyCode kF1 = 0x3B00;  // F1..F10 are 3B00h..4400h
inline constexpr KeyCode kF11 = 0x8500;
inline constexpr KeyCode kF12 = 0x8600;
inline constexpr KeyCode kShiftF1 = 0x5400;  // Shift+F1..F10 are 5400h..5D00h
inline constexpr KeyCode kShiftF11 = 0x8700;
inline constexpr KeyCode kShiftF12 = 0x8800;
}  // namespace keys

constexpr KeyCode MakeKey(std::uint8_t scan, std::uint8_t character) {
  return static_cast<KeyCode>((scan << 8) | character);
}
constexpr std::uint8_t ScanOf(KeyCode key) { return static_cast<std::uint8_t>(key >> 8); }
constexpr std::uint8_t CharacterOf(KeyCode key) { return static_cast<std::uint8_t>(key & 0xFF); }

// The code a US keyboard gives for a character: its key's scan code (0 for a character typed
// with Alt and the keypad), and Ctrl+letter as the control character with the letter's scan code.
KeyCode KeyForCharacter(std::uint8_t character);
// Alt+letter: scan code of the letter, character 0. `letter` is A-Z or a-z.
KeyCode AltKeyForLetter(char letter);

// The keys that give no character: the grey cursor keys and F1..F12.
enum class NamedKey {
  // clang-format off
  Up, Down, Right, Left, Home, End, PageUp, PageDown, Insert, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  // clang-format on
};

// The BIOS looked at Alt first, then Ctrl, then Shift; a key has one code per modifier.
enum class Modifier { None, Shift, Ctrl, Alt };

KeyCode CodeOf(NamedKey key, Modifier modifier);

}  // namespace platform
