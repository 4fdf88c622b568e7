// FLI fields are little-endian and often unaligned: read byte by byte, never through a cast.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace viewer {

// Through one pointer to the field, so that the compiler sees adjacent bytes and makes one load.
inline std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t at) {
  const std::uint8_t* field = bytes.subspan(at, 2).data();
  return static_cast<std::uint16_t>(field[0] | field[1] << 8);
}

inline std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  const std::uint8_t* field = bytes.subspan(at, 4).data();
  return std::uint32_t{field[0]} | std::uint32_t{field[1]} << 8 | std::uint32_t{field[2]} << 16 |
         std::uint32_t{field[3]} << 24;
}

}  // namespace viewer
