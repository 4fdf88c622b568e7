// Keys pressed in the window as the PC's keyboard gave them. Characters arrive as SDL's text
// input (so the user's own layout applies) and are mapped through code page 437; keys without
// a character, and Ctrl or Alt combinations, come from the key-down event.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/text/pc_keys.h"

namespace platform::window {

// The code of a key-down, or nothing when the key's character comes as text input instead.
std::optional<KeyCode> KeyForKeyDown(SDL_Keycode key, std::uint16_t modifiers);

// Whether text input typed with these modifiers is a character (not a Ctrl or Alt combination
// the key-down already gave).
bool TextCounts(std::uint16_t modifiers);

// The codes of the characters of a UTF-8 text; characters code page 437 lacks are dropped.
void KeysForText(std::string_view utf8, std::vector<KeyCode>& keys);

}  // namespace platform::window
