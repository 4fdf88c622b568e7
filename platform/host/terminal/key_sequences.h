// Which terminal sequence or byte stands for which PC key.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/text/pc_keys.h"

namespace platform::terminal {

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
