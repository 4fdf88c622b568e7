// The two on-disk headers of an FLI file, parsed field by field from little-endian bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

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
FrameHeader ParseFrameHeader(std::span<const std::uint8_t, kFrameHeaderBytes> bytes);

}  // namespace viewer
