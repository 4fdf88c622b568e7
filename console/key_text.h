// Key texts as the application sees keys: the character a key gives, or character 0 and the
// scan code for a key that gives none.
#pragma once

#include <string>

#include "platform/text/keyboard.h"

namespace console {

// The key code with the character E0h that an enhanced keyboard's separate cursor block gives
// turned into the code of the same key on the numeric keypad (character 0).
platform::KeyCode KeypadEquivalent(platform::KeyCode key);

// Empty never: one character, or "\0" and the scan code. Ctrl+Break (0000h) is not a key text;
// PollKey discards it before it gets here.
std::string KeyText(platform::KeyCode key);

}  // namespace console
