// The FLI frame decoders: a frame body is a list of chunks, each changing the 320x200 picture
// or the palette of a Screen. Colour chunks go to the DAC (when the palette flag is set) and
// into the screen's colour map; line-delta, black, byte-run and copy chunks change the picture.
//
// Outside data is never trusted: a read that would pass the end of its chunk drops the rest of
// that chunk, a write outside the 64,000-byte picture or the 768-byte colour map is clipped to
// it, and a chunk whose size cannot hold its own 6-byte header ends the frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/vga/vga.h"
#include "viewer/frame_header.h"
#include "viewer/hardware.h"

namespace viewer {

inline constexpr std::size_t kRowBytes = platform::kPictureWidth;
inline constexpr std::size_t kPictureBytes = platform::kPictureBytes;
inline constexpr std::size_t kColorMapBytes = 768;

// 256 entries of red, green, blue, each a 6-bit DAC value; entry i at byte 3 * i.
using ColorMap = std::array<std::uint8_t, kColorMapBytes>;
using Pixels = std::span<std::uint8_t, kPictureBytes>;

// One picture as the decoders see it: rows of 320 bytes, its height in lines (what a byte-run
// picture covers), its pixels and the colour map its colour chunks go to.
struct Screen {
  std::int16_t height = platform::kPictureHeight;
  Pixels pixels;
  std::span<std::uint8_t, kColorMapBytes> colorMap;
};

// The viewer's own starting palette: entries 0-31 a grey ramp from black to white, the rest
// seven colour ramps of 32 entries each.
ColorMap DefaultColorMap();

enum class PaletteFlag { Clear, Set };

inline constexpr std::uint16_t kFliColor = 11;
inline constexpr std::uint16_t kFliLc = 12;
inline constexpr std::uint16_t kFliBlack = 13;
inline constexpr std::uint16_t kFliBrun = 15;
inline constexpr std::uint16_t kFliCopy = 16;

struct Chunk {
  std::uint32_t size = 0;  // as the chunk header states it
  std::uint16_t type = 0;
  std::span<const std::uint8_t> payload;  // within the chunk and the body
};

// The walk over a body's chunks, bounded by the frame's chunk count and by the body.
struct ChunkWalk {
  std::span<const std::uint8_t> body;
  std::int16_t chunksLeft = 0;
  std::size_t offset = 0;
};

// The next chunk of the walk, or false when the count is reached or the body holds no further
// chunk. A chunk advances the walk by the low 16 bits of its size.
bool NextChunk(ChunkWalk& walk, Chunk& chunk);

void DecodeFrame(Hardware& hardware, Screen& screen, FrameHeader header, std::span<const std::uint8_t> body,
                 PaletteFlag paletteFlag);
void SendColors(platform::Dac& dac, std::span<const std::uint8_t> payload);
void StoreColors(std::span<const std::uint8_t> payload, std::span<std::uint8_t, kColorMapBytes> colorMap);
void DecodeLineDelta(std::span<const std::uint8_t> payload, Pixels pixels);
void DecodeByteRun(std::span<const std::uint8_t> payload, Pixels pixels, std::int16_t lineCount);

}  // namespace viewer
