/*
 * Reads the front of the key queue without waiting: an empty queue gives nullopt, not a block.
 */
#include "platform/text/keyboard.h"

namespace platform {

std::optional<KeyCode> Keyboard::Peek() const {
  if (buffer_.empty()) return std::nullopt;
  return buffer_.front();
}

std::optional<KeyCode> Keyboard::Take() {
  if (buffer_.empty()) return std::nullopt;
  KeyCode key = buffer_.front();
  buffer_.pop_front();
  return key;
}

}  // namespace platform
