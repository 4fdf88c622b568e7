// FLI fields are little-endian and often unaligned: read byte by byte, never through a cast.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace viewer {

inline std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{Le16(bytes, at)} | std::uint32_t{Le16(bytes, at + 2)} << 16;
}

}  // namespace viewer
