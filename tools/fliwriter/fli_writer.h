// Writes FLI animations: the 128-byte header, one frame record per picture and the ring frame
// that turns the last picture back into the first, so a looping player can go on from frame 2.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tools/fliwriter/chunk_encoders.h"

namespace fliwriter {

inline constexpr std::size_t kHeaderBytes = 128;
inline constexpr std::size_t kFrameHeaderBytes = 16;
inline constexpr std::size_t kChunkHeaderBytes = 6;
// The largest frame body a DOS player held in one block.
inline constexpr std::size_t kMaxBodyBytes = 65512;

Bytes FileHeader(std::int16_t frameCount, std::int16_t speed, std::uint32_t fileBytes);
// A frame record of the chunks; each chunk is padded to an even size.
Bytes FrameRecord(std::span<const Chunk> chunks);

// The first picture: its whole palette and a byte-run picture (a black chunk when all 0, a
// copy when the byte runs would be larger).
Bytes FirstFrame(const Image& image);
// The change from `previous` to `next`: the changed colours, then the smallest of line
// delta, byte run or copy; no chunk at all when nothing changed.
Bytes DeltaFrame(const Image& previous, const Image& next);

// The whole file: header, frames 1..N and the ring frame. `speed` is the delay between frames
// in speed units (65 fine-clock units of the player, about 13.9 ms).
Bytes EncodeAnimation(std::span<const Image> frames, std::int16_t speed);

// Writes the bytes to `path`; false with errno set when the file cannot be written whole.
bool WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace fliwriter
