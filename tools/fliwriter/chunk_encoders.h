// Encoders for the payloads of the FLI chunk types the viewer decodes: colour packets (11),
// line-compressed delta (12), byte-run picture (15) and the raw copy (16). The black chunk (13)
// has no payload. Each encoder returns the payload only; FrameRecord adds the chunk headers.
#pragma once

#include <optional>

#include "tools/fliwriter/fli_image.h"

namespace fliwriter {

enum class ChunkType : std::uint16_t { Color = 11, LineDelta = 12, Black = 13, ByteRun = 15, Copy = 16 };

struct Chunk {
  ChunkType type;
  Bytes payload;
};

// All 256 colours in one packet (count byte 0 stands for 256).
Bytes FullColorPayload(const Palette& palette);
// Packets for the colours that differ from `previous`; nothing when none differ.
std::optional<Bytes> ColorDeltaPayload(const Palette& previous, const Palette& next);
// Rows of byte-run packets, every row of the picture.
Bytes ByteRunPayload(const Pixels& pixels);
// The rows from the first to the last changed one; nothing when the pictures are equal.
std::optional<Bytes> LineDeltaPayload(const Pixels& previous, const Pixels& next);
Bytes CopyPayload(const Pixels& pixels);

}  // namespace fliwriter
