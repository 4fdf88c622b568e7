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
    // By pointer, one compare a step: an offset from the start costs registers the loop around
    // it needs.
    const std::uint8_t* const last = from + count - 32;
    std::uint8_t* const lastTo = to + count - 32;
    do {
      std::memcpy(to, from, 32);
      to += 32;
      from += 32;
    } while (from < last);
    std::memcpy(lastTo, last, 32);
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

// The byte is spread over a register, never through memory: a short run read back from a
// pattern just stored would wait for the store on every run.
template <class Word>
void FillEnds(std::uint8_t* to, Word word, std::size_t count) {
  std::memcpy(to, &word, sizeof word);
  std::memcpy(to + count - sizeof word, &word, sizeof word);
}

[[gnu::always_inline]] inline void FillBytes(std::uint8_t* to, std::uint8_t value, std::size_t count) {
  if (count > 32) {
    std::uint8_t* const last = to + count - 32;
    do {
      std::memset(to, value, 32);
      to += 32;
    } while (to < last);
    std::memset(last, value, 32);
  } else if (count >= 16) {
    std::memset(to, value, 16);
    std::memset(to + count - 16, value, 16);
  } else if (count >= 2) {
    const std::uint64_t eight = value * std::uint64_t{0x0101'0101'0101'0101};
    if (count >= 8) {
      FillEnds(to, eight, count);
    } else if (count >= 4) {
      FillEnds(to, static_cast<std::uint32_t>(eight), count);
    } else {
      FillEnds(to, static_cast<std::uint16_t>(eight), count);
    }
  } else if (count == 1) {
    *to = value;
  }
}

}  // namespace viewer
