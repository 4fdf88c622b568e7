// The parameters of a terminal's control sequences are decimal numbers; the renderers write
// many of them a frame, so without the allocation of std::to_string.
#pragma once

#include <charconv>
#include <string>

namespace platform::terminal {

inline void AppendNumber(std::string& out, unsigned value) {
  char digits[10];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

}  // namespace platform::terminal
