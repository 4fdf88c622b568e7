// The window host's key mapping: any text input (UTF-8 from the user's input method, broken
// sequences included) and any key-down with any modifiers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/host/window/sdl_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<platform::KeyCode> keys;
  platform::window::KeysForText(std::string_view(reinterpret_cast<const char*>(data), size), keys);
  if (size >= 6) {
    SDL_Keycode key = 0;
    std::uint16_t modifiers = 0;
    std::memcpy(&key, data, sizeof key);
    std::memcpy(&modifiers, data + 4, sizeof modifiers);
    platform::window::KeyForKeyDown(key, modifiers);
  }
  return 0;
}
