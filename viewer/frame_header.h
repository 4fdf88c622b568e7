// The two on-disk headers of an FLI file, parsed field by field from little-endian bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "viewer/little_endian.h"

namespace viewer {

inline constexpr std::uint16_t kFliMagic = 0xAF11;
inline constexpr std::uint16_t kFrameMagic = 0xF1FA;
inline constexpr std::size_t kFliHeaderBytes = 128;
inline constexpr std::size_t kFrameHeaderBytes = 16;

struct FliHeader {
  std::uint32_t fileSize = 0;
  std::uint16_t magic = 0;
  std::int16_t frameCount = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::array<std::uint8_t, 4> further{};  // depth and flags
  std::int16_t speed = 0;                 // speed units between frames
  std::array<std::uint8_t, 110> reserved{};
};
static_assert(sizeof(FliHeader) == kFliHeaderBytes);

struct FrameHeader {
  std::uint32_t size = 0;  // the whole record, these 16 bytes included
  std::uint16_t magic = 0;
  std::int16_t chunks = 0;
  std::array<std::uint8_t, 8> reserved{};
};
static_assert(sizeof(FrameHeader) == kFrameHeaderBytes);

FliHeader ParseFliHeader(std::span<const std::uint8_t, kFliHeaderBytes> bytes);
// Inline: it is read for every frame, and most frames are small.
inline FrameHeader ParseFrameHeader(std::span<const std::uint8_t, kFrameHeaderBytes> bytes) {
  FrameHeader header;
  header.size = Le32(bytes, 0);
  header.magic = Le16(bytes, 4);
  header.chunks = static_cast<std::int16_t>(Le16(bytes, 6));
  std::copy_n(bytes.begin() + 8, header.reserved.size(), header.reserved.begin());
  return header;
}

}  // namespace viewer
