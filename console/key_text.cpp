/*
 * Folds the separate cursor block onto the keypad codes first, so both kinds of arrow key give the
 * application the same text.
 */
#include "console/key_text.h"

namespace console {

platform::KeyCode KeypadEquivalent(platform::KeyCode key) {
  // E0h with scan code 0 is a typed character and is kept.
  const bool cursorBlock = platform::CharacterOf(key) == 0xE0 && platform::ScanOf(key) != 0;
  return cursorBlock ? platform::MakeKey(platform::ScanOf(key), 0) : key;
}

std::string KeyText(platform::KeyCode key) {
  key = KeypadEquivalent(key);
  const char character = static_cast<char>(platform::CharacterOf(key));
  if (character != 0) return std::string(1, character);
  return std::string{'\0', static_cast<char>(platform::ScanOf(key))};
}

}  // namespace console
