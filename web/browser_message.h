// What a browser sends over its WebSocket, and how much of it a session takes. A message is
// one kind byte and its body: 'k' and the bytes the terminal types (keys, pastes, mouse
// reports), or 's' and the terminal's size as "COLUMNS,ROWS". Anything else is dropped.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

namespace web {

enum class MessageKind { Keys, Size, Unknown };

struct BrowserMessage {
  MessageKind kind = MessageKind::Unknown;
  std::string_view keys;  // for keys: the bytes for the program's terminal, never empty
  int columns = 0;        // for size
  int rows = 0;
};

// The largest terminal a size message may give; a pseudo-terminal's size is 16-bit.
inline constexpr int kMostColumns = 500;
inline constexpr int kMostRows = 200;

BrowserMessage DecodeMessage(std::string_view message);

// A bucket of bytes refilled at a steady rate up to one second's worth: typing, mouse drags and
// a paste fit; a flood is cut to the rate, whatever the browser does.
class InputAllowance {
 public:
  using Clock = std::chrono::steady_clock;
  InputAllowance(std::size_t bytesPerSecond, Clock::time_point now);
  // Takes `bytes` from the bucket when they are all there; false (and nothing taken) if not.
  bool Take(std::size_t bytes, Clock::time_point now);

 private:
  double bytesPerSecond_;
  double available_;
  Clock::time_point refilled_;
};

}  // namespace web
