// Moves of the short runs a picture is made of, and of colour packets of up to 768 bytes:
// 32-byte steps ended by one overlapping move of a fixed size stay inline, where a library
// call or a string instruction costs more than the move itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace viewer {

template <std::size_t kSize>
void MoveEnds(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  std::memcpy(to, from, kSize);
  std::memcpy(to + count - kSize, from + count - kSize, kSize);
}

[[gnu::always_inline]] inline void CopyBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  if (count > 32) {
    for (std::size_t at = 0; count - at > 32; at += 32) std::memcpy(to + at, from + at, 32);
    std::memcpy(to + count - 32, from + count - 32, 32);
  } else if (count >= 16) {
    MoveEnds<16>(to, from, count);
  } else if (count >= 8) {
    MoveEnds<8>(to, from, count);
  } else if (count >= 4) {
    MoveEnds<4>(to, from, count);
  } else if (count >= 2) {
    MoveEnds<2>(to, from, count);
  } else if (count == 1) {
    *to = *from;
  }
}

[[gnu::always_inline]] inline void FillBytes(std::uint8_t* to, std::uint8_t value, std::size_t count) {
  std::uint8_t pattern[32];
  std::memset(pattern, value, sizeof pattern);
  if (count <= 32) {
    CopyBytes(to, pattern, count);
    return;
  }
  for (std::size_t at = 0; count - at > 32; at += 32) std::memcpy(to + at, pattern, 32);
  std::memcpy(to + count - 32, pattern, 32);
}

}  // namespace viewer
