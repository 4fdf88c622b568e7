// Random bytes through the console device, as `type` would hand them over: no crash, no cell
// written off the screen (ASan), the cursor always on the screen and never a key typed.
// The first byte chooses where the input is split in two writes, so sequences are also cut.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/dos/console_device.h"
#include "platform/text/speaker.h"
#include "platform/text/text_screen.h"

namespace {

bool CursorOnScreen(const platform::TextScreen& screen) {
  const platform::HardwareCursor& cursor = screen.cursor();
  return cursor.row >= 1 && cursor.row <= platform::kTextRows && cursor.column >= 1 &&
         cursor.column <= platform::kTextColumns;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  platform::TextScreen screen;
  platform::Speaker speaker;
  platform::dos::ConsoleDevice device(screen, speaker);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);
  device.Write(bytes.substr(0, split));
  if (!CursorOnScreen(screen)) std::abort();
  device.Write(bytes.substr(split));
  if (!CursorOnScreen(screen)) std::abort();
  return 0;
}
