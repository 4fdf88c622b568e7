// What each key of the PC keyboard gives with Shift, Ctrl or Alt held, as interrupt 16h of an
// enhanced keyboard reported it, and which terminal sequence stands for which key.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/text/keyboard.h"

namespace platform::terminal {

enum class NamedKey {
  // clang-format off
  Up, Down, Right, Left, Home, End, PageUp, PageDown, Insert, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  // clang-format on
};

// The BIOS looked at Alt first, then Ctrl, then Shift; a key has one code per modifier.
enum class Modifier { None, Shift, Ctrl, Alt };

KeyCode CodeOf(NamedKey key, Modifier modifier);
// xterm's modifier parameter: 1 plus 1 for Shift, 2 for Alt, 4 for Ctrl, 8 for Meta.
Modifier ModifierFromParameter(int parameter);
// The final byte of CSI or SS3 cursor and function keys: A-D, H, F, P-S.
std::optional<NamedKey> KeyForFinal(unsigned char final);
// The number of a "CSI n ~" key. rxvt sends Shift+F3..F10 as 25~..34~ and says so in `implied`.
std::optional<NamedKey> KeyForTildeNumber(int number, Modifier& implied);
// The keypad in application mode (SS3 j..y, M for Enter, X for =).
std::optional<KeyCode> KeypadKey(unsigned char final);
// A byte below 32 or DEL typed on its own: Ctrl+letters and the few keys that send one.
KeyCode ControlKey(std::uint8_t byte);

}  // namespace platform::terminal
