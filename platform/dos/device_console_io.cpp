/*
 * Reads an edited line from the machine's keyboard, echoing it through the console device, and
 * clears the screen in that device's attribute. ReadLine takes one key at a time and changes the
 * string and the echo together until Enter.
 */
#include "platform/dos/device_console_io.h"

namespace platform::dos {
namespace {

constexpr std::uint8_t kBackspace = 0x08;
constexpr std::uint8_t kEnter = 0x0D;
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kExtended = 0xE0;  // the enhanced keyboard's own cursor keys

bool Printable(KeyCode key) {
  const std::uint8_t character = CharacterOf(key);
  // E0h with a scan code is a cursor key; with scan code 0 it is the character E0h itself.
  if (character == kExtended) return ScanOf(key) == 0;
  return character >= 0x20;
}

}  // namespace

KeyCode DeviceConsoleIo::NextKey() {
  for (;;) {
    if (const auto key = machine_.keyboard.Take()) return *key;
    host_.AwaitInput(kIdlePollWait);
  }
}

void DeviceConsoleIo::Erase(std::string& line, std::size_t count) {
  for (std::size_t i = 0; i < count && !line.empty(); ++i) {
    line.pop_back();
    // A backspace only moves the cursor, so a blank has to cover the glyph before the cursor steps
    // back again.
    device_.Write("\b \b");
  }
}

bool DeviceConsoleIo::ReadLine(std::string& line) {
  line.clear();
  for (;;) {
    const KeyCode key = NextKey();
    const std::uint8_t character = CharacterOf(key);
    if (character == kEnter) {
      device_.Write("\r\n");
      return true;
    }
    if (character == kBackspace) {
      Erase(line, 1);
    } else if (character == kEscape) {
      Erase(line, line.size());
    } else if (Printable(key) && line.size() < kMaxInputLine) {
      line += static_cast<char>(character);
      device_.Write(std::string_view(&line.back(), 1));
    } else if (Printable(key)) {
      machine_.speaker.Beep();  // the buffer is full, as DOS beeped
    }
  }
}

void DeviceConsoleIo::ClearScreen() {
  machine_.screen.Fill(1, 1, kTextRows, kTextColumns, Cell{' ', device_.attribute()});
  machine_.screen.MoveCursor(1, 1);
}

}  // namespace platform::dos
