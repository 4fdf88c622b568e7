// The BIOS keyboard buffer as interrupt 16h offers it: key codes peeked at or taken in the order
// they were typed. Unlike the PC's 15-key ring it has no limit, so a paste arrives whole.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "platform/text/pc_keys.h"

namespace platform {

class Keyboard {
 public:
  void Push(KeyCode key) { buffer_.push_back(key); }
  std::optional<KeyCode> Peek() const;
  std::optional<KeyCode> Take();
  bool Empty() const { return buffer_.empty(); }
  void Clear() { buffer_.clear(); }
  std::size_t Size() const { return buffer_.size(); }

 private:
  std::deque<KeyCode> buffer_;
};

}  // namespace platform
