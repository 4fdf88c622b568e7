#include "viewer/decoders.h"

#include <algorithm>

#include "viewer/little_endian.h"
#include "viewer/short_moves.h"

namespace viewer {
namespace {

constexpr std::size_t kChunkHeaderBytes = 6;
constexpr std::size_t kPictureWords = kPictureBytes / 2;

// A read position in a payload; every take is checked against what remains. The takes and the
// packet decoders are forced inline: a call per packet costs more than most packets' work, and
// only inlined can the cursor stay in registers across the pixel stores.
struct Cursor {
  std::span<const std::uint8_t> data;
  std::size_t at = 0;
};

[[gnu::always_inline]] inline bool TakeByte(Cursor& cursor, std::uint8_t& value) {
  if (cursor.at >= cursor.data.size()) return false;
  value = cursor.data[cursor.at++];
  return true;
}

bool TakeWord(Cursor& cursor, std::uint16_t& value) {
  if (cursor.data.size() - cursor.at < 2) return false;
  value = Le16(cursor.data, cursor.at);
  cursor.at += 2;
  return true;
}

[[gnu::always_inline]] inline bool TakeBytes(Cursor& cursor, std::size_t count,
                                             std::span<const std::uint8_t>& bytes) {
  if (cursor.data.size() - cursor.at < count) return false;
  bytes = cursor.data.subspan(cursor.at, count);
  cursor.at += count;
  return true;
}

// Pixel writes at a position that may lie outside the picture: only what falls inside lands. A
// run wholly before or after the picture has its begin at or past its end.
[[gnu::always_inline]] inline void FillRun(Pixels pixels, std::int64_t position, std::size_t count,
                                           std::uint8_t value) {
  const std::int64_t begin = std::max<std::int64_t>(position, 0);
  const std::int64_t end = std::min<std::int64_t>(position + std::int64_t(count), kPictureBytes);
  if (begin < end) FillBytes(pixels.data() + begin, value, static_cast<std::size_t>(end - begin));
}

[[gnu::always_inline]] inline void CopyRun(Pixels pixels, std::int64_t position,
                                           std::span<const std::uint8_t> bytes) {
  const std::int64_t begin = std::max<std::int64_t>(position, 0);
  const std::int64_t end = std::min<std::int64_t>(position + std::int64_t(bytes.size()), kPictureBytes);
  if (begin < end) {
    CopyBytes(pixels.data() + begin, bytes.data() + (begin - position),
              static_cast<std::size_t>(end - begin));
  }
}

// Walks the colour packets, calling `apply(first index, colours, bytes)` for each packet's
// complete colours, three bytes each: a packet's skip, then its count, 0 meaning 256. A packet
// cut short keeps its whole colours and drops the rest of the chunk.
template <class Apply>
[[gnu::always_inline]] inline void ForEachPacket(std::span<const std::uint8_t> payload, Apply apply) {
  if (payload.size() < 2) return;
  const std::uint8_t* at = payload.data() + 2;
  const std::uint8_t* const end = payload.data() + payload.size();
  std::size_t index = 0;
  for (std::size_t packets = Le16(payload, 0); packets > 0 && end - at >= 2; --packets) {
    index += at[0];
    const std::size_t count = at[1] == 0 ? 256 : at[1];
    at += 2;
    const auto left = static_cast<std::size_t>(end - at);
    if (left < count * 3) {
      apply(index, at, left - left % 3);
      return;
    }
    apply(index, at, count * 3);
    at += count * 3;
    index += count;
  }
}

// One line-delta packet: the skip, then literal bytes or a run of one byte.
[[gnu::always_inline]] inline bool DecodeLinePacket(Cursor& cursor, Pixels pixels, std::int64_t& position) {
  // The skip and the size under one bound check: the hottest test of a line-delta frame.
  if (cursor.data.size() - cursor.at < 2) return false;
  position += cursor.data[cursor.at];
  const auto size = static_cast<std::int8_t>(cursor.data[cursor.at + 1]);
  cursor.at += 2;
  if (size >= 0) {
    std::span<const std::uint8_t> literal;
    if (!TakeBytes(cursor, static_cast<std::size_t>(size), literal)) return false;
    CopyRun(pixels, position, literal);
    position += size;
    return true;
  }
  std::uint8_t value = 0;
  if (!TakeByte(cursor, value)) return false;
  FillRun(pixels, position, static_cast<std::size_t>(-size), value);
  position -= size;
  return true;
}

// One byte-run packet: the opposite sense, a run for a non-negative size, literals otherwise.
[[gnu::always_inline]] inline bool DecodeRunPacket(Cursor& cursor, Pixels pixels, std::int64_t& position) {
  std::uint8_t sizeByte = 0;
  if (!TakeByte(cursor, sizeByte)) return false;
  const auto size = static_cast<std::int8_t>(sizeByte);
  if (size >= 0) {
    std::uint8_t value = 0;
    if (!TakeByte(cursor, value)) return false;
    FillRun(pixels, position, static_cast<std::size_t>(size), value);
    position += size;
    return true;
  }
  std::span<const std::uint8_t> literal;
  if (!TakeBytes(cursor, static_cast<std::size_t>(-size), literal)) return false;
  CopyRun(pixels, position, literal);
  position -= size;
  return true;
}

// The packets of one row, from `position`; false when the payload ran out.
template <class DecodePacket>
[[gnu::always_inline]] inline bool DecodeRow(Cursor& cursor, Pixels pixels, std::int64_t position,
                                             DecodePacket decodePacket) {
  std::uint8_t packets = 0;
  if (!TakeByte(cursor, packets)) return false;
  for (int p = 0; p < packets; ++p) {
    if (!decodePacket(cursor, pixels, position)) return false;
  }
  return true;
}

// Inline in the chunk walk: a frame of colours alone costs little more than the moves.
[[gnu::always_inline]] inline void StoreColorPackets(std::span<const std::uint8_t> payload,
                                                     std::span<std::uint8_t, kColorMapBytes> colorMap) {
  ForEachPacket(payload, [colorMap](std::size_t index, const std::uint8_t* colors, std::size_t bytes) {
    if (index < 256) CopyBytes(colorMap.data() + index * 3, colors, std::min(bytes, (256 - index) * 3));
  });
}

void ApplyChunk(Hardware& hardware, Screen& screen, const Chunk& chunk, PaletteFlag paletteFlag) {
  switch (chunk.type) {
    case kFliColor:
      if (paletteFlag == PaletteFlag::Set) SendColors(hardware.machine.vga.dac, chunk.payload);
      StoreColorPackets(chunk.payload, screen.colorMap);
      return;
    case kFliLc: DecodeLineDelta(chunk.payload, screen.pixels); return;
    case kFliBlack: ZeroWords(screen.pixels, kPictureWords); return;
    case kFliBrun: DecodeByteRun(chunk.payload, screen.pixels, screen.height); return;
    case kFliCopy: CopyWords(chunk.payload, screen.pixels, kPictureWords); return;
    default: return;  // other chunk types are passed over by their size
  }
}

}  // namespace

ColorMap DefaultColorMap() {
  // Grey, then red, green, blue, yellow, cyan, magenta and orange, each rising from black.
  static constexpr std::uint8_t kRamps[8][3] = {{2, 2, 2}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2},
                                                {2, 2, 0}, {0, 2, 2}, {2, 0, 2}, {2, 1, 0}};
  ColorMap map{};
  for (std::size_t entry = 0; entry < 256; ++entry) {
    const std::uint8_t* ramp = kRamps[entry / 32];
    const std::size_t level = (entry % 32) * 63 / 31;
    for (std::size_t c = 0; c < 3; ++c) map[entry * 3 + c] = static_cast<std::uint8_t>(level * ramp[c] / 2);
  }
  return map;
}

bool NextChunk(ChunkWalk& walk, Chunk& chunk) {
  if (walk.chunksLeft <= 0 || walk.body.size() - walk.offset < kChunkHeaderBytes) return false;
  chunk.size = Le32(walk.body, walk.offset);
  const std::size_t step = chunk.size & 0xFFFF;
  // A size that cannot hold its own header would find the same chunk again, or none.
  if (step < kChunkHeaderBytes) return false;
  const std::size_t length = std::min(step, walk.body.size() - walk.offset);
  chunk.type = Le16(walk.body, walk.offset + 4);
  chunk.payload = walk.body.subspan(walk.offset + kChunkHeaderBytes, length - kChunkHeaderBytes);
  walk.offset += length;
  --walk.chunksLeft;
  return true;
}

void DecodeFrame(Hardware& hardware, Screen& screen, FrameHeader header, std::span<const std::uint8_t> body,
                 PaletteFlag paletteFlag) {
  if (paletteFlag == PaletteFlag::Set) WaitRetrace(hardware);
  ChunkWalk walk{body, header.chunks};
  Chunk chunk;
  while (NextChunk(walk, chunk)) ApplyChunk(hardware, screen, chunk, paletteFlag);
}

void SendColors(platform::Dac& dac, std::span<const std::uint8_t> payload) {
  // Only the low 8 bits of the index reach port 3C8h.
  ForEachPacket(payload, [&dac](std::size_t index, const std::uint8_t* colors, std::size_t bytes) {
    dac.WriteColors(static_cast<std::uint8_t>(index), {colors, bytes});
  });
}

void StoreColors(std::span<const std::uint8_t> payload, std::span<std::uint8_t, kColorMapBytes> colorMap) {
  StoreColorPackets(payload, colorMap);
}

void DecodeLineDelta(std::span<const std::uint8_t> payload, Pixels pixels) {
  Cursor cursor{payload};
  std::uint16_t firstLine = 0;
  std::uint16_t lineCount = 0;
  if (!TakeWord(cursor, firstLine) || !TakeWord(cursor, lineCount)) return;
  std::int64_t rowStart = std::int64_t{static_cast<std::int16_t>(firstLine)} * kRowBytes;
  for (int row = 0; row < static_cast<std::int16_t>(lineCount); ++row, rowStart += kRowBytes) {
    if (!DecodeRow(cursor, pixels, rowStart, DecodeLinePacket)) return;
  }
}

void DecodeByteRun(std::span<const std::uint8_t> payload, Pixels pixels, std::int16_t lineCount) {
  Cursor cursor{payload};
  std::int64_t rowStart = 0;
  for (int row = 0; row < lineCount; ++row, rowStart += kRowBytes) {
    if (!DecodeRow(cursor, pixels, rowStart, DecodeRunPacket)) return;
  }
}

}  // namespace viewer
