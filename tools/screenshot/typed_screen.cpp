/*
 * Writes the bytes before the first Ctrl+Z, or all of them without one, through a device scoped to
 * end before the beeps are taken.
 */
#include "tools/screenshot/typed_screen.h"

#include "platform/dos/console_device.h"
#include "platform/text/speaker.h"

namespace screenshot {

TypedScreen TypeOntoScreen(std::string_view bytes) {
  TypedScreen typed;
  platform::Speaker speaker;
  {
    platform::dos::ConsoleDevice device(typed.screen, speaker);
    device.Write(bytes.substr(0, bytes.find('\x1a')));
  }
  typed.beeps = speaker.TakeBeeps();
  return typed;
}

}  // namespace screenshot
