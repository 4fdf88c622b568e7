// The FLI frame decoders: a frame body is a list of chunks, each changing the 320x200 picture
// or the palette of a Screen. Colour chunks go to the DAC (when the palette flag is set) and
// into the screen's colour map; line-delta, black, byte-run and copy chunks change the picture.
//
// Outside data is never trusted: a read that would pass the end of its chunk drops the rest of
// that chunk, a write outside the 64,000-byte picture or the 768-byte colour map is clipped to
// it, and a chunk whose size cannot hold its own 6-byte header ends the frame.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/vga/vga.h"
#include "viewer/color_packets.h"
#include "viewer/frame_header.h"
#include "viewer/hardware.h"
#include "viewer/little_endian.h"
#include "viewer/short_moves.h"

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
  std::uint16_t type = 0;
  std::span<const std::uint8_t> payload;  // within the chunk and the body
};

// The walk over a body's chunks, bounded by the frame's chunk count and by the body: bytes
// [at, end) are still to walk.
struct ChunkWalk {
  ChunkWalk(std::span<const std::uint8_t> body, std::int16_t chunks)
      : at(body.data()), end(body.data() + body.size()), chunksLeft(chunks) {}
  const std::uint8_t* at;
  const std::uint8_t* end;
  std::int16_t chunksLeft;
};

// The next chunk of the walk, or false when the count is reached or the body holds no further
// chunk. A chunk advances the walk by the low 16 bits of its size.
[[gnu::always_inline]] inline bool NextChunk(ChunkWalk& walk, Chunk& chunk) {
  constexpr std::size_t kHeaderBytes = 6;
  const auto left = static_cast<std::size_t>(walk.end - walk.at);
  if (walk.chunksLeft <= 0 || left < kHeaderBytes) return false;
  const std::span<const std::uint8_t> header(walk.at, kHeaderBytes);
  const std::size_t step = Le32(header, 0) & 0xFFFF;
  // A size that cannot hold its own header would find the same chunk again, or none.
  if (step < kHeaderBytes) return false;
  const std::uint8_t* const chunkEnd = walk.at + std::min(step, left);
  chunk.type = Le16(header, 4);
  chunk.payload = {walk.at + kHeaderBytes, chunkEnd};
  walk.at = chunkEnd;
  --walk.chunksLeft;
  return true;
}

void SendColors(platform::Dac& dac, std::span<const std::uint8_t> payload);
// Each packet's whole colours into the map, clipped to its 256 entries. A packet that fits,
// nearly every one, is told by one compare; only one reaching past entry 255 is cut.
[[gnu::always_inline]] inline void StoreColors(std::span<const std::uint8_t> payload,
                                               std::span<std::uint8_t, kColorMapBytes> colorMap) {
  ForEachColorPacket(payload, [colorMap](std::size_t index, const std::uint8_t* colors, std::size_t count) {
    if (index + count <= 256) {
      CopyBytes(colorMap.data() + index * 3, colors, count * 3);
    } else if (index < 256) {
      CopyBytes(colorMap.data() + index * 3, colors, (256 - index) * 3);
    }
  });
}
// The chunks that change the picture: line-delta, black, byte-run and copy; others are passed
// over.
void DecodePictureChunk(std::uint16_t type, std::span<const std::uint8_t> payload, const Screen& screen);
void DecodeLineDelta(std::span<const std::uint8_t> payload, Pixels pixels);
void DecodeByteRun(std::span<const std::uint8_t> payload, Pixels pixels, std::int16_t lineCount);

// Inline with the walk and the colour moves: a frame of colours alone costs little more than
// the moves themselves.
[[gnu::always_inline]] inline void DecodeFrame(Hardware& hardware, Screen& screen, FrameHeader header,
                                               std::span<const std::uint8_t> body, PaletteFlag paletteFlag) {
  if (paletteFlag == PaletteFlag::Set) WaitRetrace(hardware);
  const std::span<std::uint8_t, kColorMapBytes> colorMap = screen.colorMap;
  ChunkWalk walk(body, header.chunks);
  Chunk chunk;
  while (NextChunk(walk, chunk)) {
    if (chunk.type != kFliColor) {
      DecodePictureChunk(chunk.type, chunk.payload, screen);
      continue;
    }
    if (paletteFlag == PaletteFlag::Set) SendColors(hardware.machine.vga.dac, chunk.payload);
    StoreColors(chunk.payload, colorMap);
  }
}

}  // namespace viewer
