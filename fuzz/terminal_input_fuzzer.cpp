// Feeds the input decoder chunks of bytes at times taken from the input: each chunk is a time
// step (one byte, in milliseconds), a length (one byte) and that many bytes. Checks that every
// mouse state lies on the text screen, that the decoder never waits for more than the Escape
// timeout, and that once that has passed nothing is left waiting.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/host/terminal/input_decoder.h"

namespace {

using platform::InputEvent;
using platform::MouseEvent;
using platform::Nanoseconds;
using platform::terminal::InputDecoder;
using platform::terminal::kEscapeTimeout;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckEvents(const std::vector<InputEvent>& events) {
  for (const InputEvent& event : events) {
    if (const MouseEvent* mouse = std::get_if<MouseEvent>(&event)) {
      Check(mouse->buttons >= 0 && mouse->buttons <= 7);
      Check(mouse->x >= 0 && mouse->x <= 632 && mouse->x % 8 == 0);
      Check(mouse->y >= 0 && mouse->y <= 192 && mouse->y % 8 == 0);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputDecoder decoder;
  std::vector<InputEvent> events;
  Nanoseconds now{0};
  std::size_t at = 0;
  while (at + 2 <= size) {
    now += std::chrono::milliseconds(data[at]);
    const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
    at += 2;
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + at), length), now, events);
    at += length;
    if (const std::optional<Nanoseconds> deadline = decoder.Deadline())
      Check(*deadline <= now + kEscapeTimeout);
  }
  decoder.Expire(now + kEscapeTimeout, events);
  Check(!decoder.Deadline().has_value());
  CheckEvents(events);
  return 0;
}
