// The line editor of the answer reader without a screen: what each key does to the typed line,
// its edit position and the insert mode. The screen side is in answer_editor.cpp.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/text/keyboard.h"

namespace console {

inline constexpr std::size_t kMaxLineLength = 255;
// Keys that were waiting together are taken as one typed-ahead group of at most this many.
inline constexpr std::size_t kTypeAheadGroup = 16;

struct EditState {
  std::string line;
  std::size_t position = 0;  // 0 is before the first byte, line.size() after the last
  bool insert = false;
};

enum class EditAction {
  Character,  // written at the edit position
  Tab,        // blanks up to the next multiple of 8
  Enter,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  WordLeft,
  WordRight,
  DeleteToEnd,
  Erase,
  ToggleInsert,
  Break,   // Ctrl+C or Ctrl+Break
  Ignore,  // the line and the position stay; no beep
  Refuse,  // the line and the position stay; a beep
};

struct EditKey {
  EditAction action = EditAction::Ignore;
  char character = 0;
  friend bool operator==(const EditKey&, const EditKey&) = default;
};

enum class EditResult { Edited, Refused, Ended, Broke };

EditKey ClassifyKey(platform::KeyCode key);

// Typed characters and Tab write into the line and so count against its length as a group.
bool WritesCharacters(EditAction action);

// Applies a key that does not write characters.
EditResult ApplyKey(EditState& state, EditKey key);

// Applies a run of keys that write characters, all or none: a run that would make the line
// longer than 255 bytes leaves the state as it was and is Refused.
EditResult ApplyWritingKeys(EditState& state, std::span<const EditKey> keys);

}  // namespace console
