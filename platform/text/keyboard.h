// The BIOS keyboard buffer as interrupt 16h offers it: 16-bit key codes, the scan code in the
// high byte and the character in the low byte, peeked at or taken in the order they were typed.
// Unlike the PC's 15-key ring it has no limit, so a paste arrives whole.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace platform {

using KeyCode = std::uint16_t;

// The codes the programs compare against; a character key is MakeKey(scan, character).
namespace keys {
inline constexpr KeyCode kCtrlBreak = 0x0000;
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
// F1..F12, plain or shifted; `number` is 1..12.
KeyCode FunctionKey(int number, bool shifted);

class Keyboard {
 public:
  void Push(KeyCode key) { buffer_.push_back(key); }
  std::optional<KeyCode> Peek() const;
  std::optional<KeyCode> Take();
  bool Empty() const { return buffer_.empty(); }
  void Clear() { buffer_.clear(); }
  std::size_t Size() const { return buffer_.size(); }

 private:
  std::deque<KeyCode> buffer_;
};

}  // namespace platform
