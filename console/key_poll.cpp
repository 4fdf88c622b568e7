// PollKey: the BIOS keyboard buffer read without waiting, as the runtime's INKEY$ did. On this
// machine an empty poll first lets the host take in input, so the program's busy loop costs
// next to no processor; not right after a mouse status that found a change, which the program
// has yet to act on.
#include "console/console.h"
#include "console/key_text.h"
#include "console/screen_output.h"

namespace console {

std::string PollKey(ConsoleState& console) {
  platform::Keyboard& keyboard = console.machine.keyboard;
  if (keyboard.Empty() && !console.polls.mouseNews) AwaitIdleInput(console);
  while (const std::optional<platform::KeyCode> key = keyboard.Take()) {
    if (*key != platform::keys::kCtrlBreak) return KeyText(*key);
  }
  return {};
}

}  // namespace console
