#include "viewer/decoders.h"

#include <algorithm>

#include "viewer/little_endian.h"
#include "viewer/short_moves.h"

namespace viewer {
namespace {

constexpr std::size_t kPictureWords = kPictureBytes / 2;

// Pixel writes at a position that may lie outside the picture: only what falls inside lands. A
// run wholly inside, nearly every one, is told by one compare (a negative position wraps to a
// large one); the clipped writes are out of line.
[[gnu::noinline]] void FillClipped(Pixels pixels, std::int64_t position, std::size_t count,
                                   std::uint8_t value) {
  const std::int64_t begin = std::max<std::int64_t>(position, 0);
  const std::int64_t end = std::min<std::int64_t>(position + std::int64_t(count), kPictureBytes);
  if (begin < end) FillBytes(pixels.data() + begin, value, static_cast<std::size_t>(end - begin));
}

[[gnu::noinline]] void CopyClipped(Pixels pixels, std::int64_t position,
                                   std::span<const std::uint8_t> bytes) {
  const std::int64_t begin = std::max<std::int64_t>(position, 0);
  const std::int64_t end = std::min<std::int64_t>(position + std::int64_t(bytes.size()), kPictureBytes);
  if (begin < end) {
    CopyBytes(pixels.data() + begin, bytes.data() + (begin - position),
              static_cast<std::size_t>(end - begin));
  }
}

// `count` and the run's size are at most 128, a packet's.
[[gnu::always_inline]] inline bool Inside(std::int64_t position, std::size_t count) {
  return static_cast<std::uint64_t>(position) <= kPictureBytes - count;
}

[[gnu::always_inline]] inline void FillRun(Pixels pixels, std::int64_t position, std::size_t count,
                                           std::uint8_t value) {
  if (Inside(position, count)) {
    FillBytes(pixels.data() + position, value, count);
  } else {
    FillClipped(pixels, position, count, value);
  }
}

[[gnu::always_inline]] inline void CopyRun(Pixels pixels, std::int64_t position,
                                           std::span<const std::uint8_t> bytes) {
  if (Inside(position, bytes.size())) {
    CopyBytes(pixels.data() + position, bytes.data(), bytes.size());
  } else {
    CopyClipped(pixels, position, bytes);
  }
}

// The packets of a row walk the payload by pointer, each read checked against `end`; a row
// returns where its packets end, or null when the payload ran out, which ends the chunk. Forced
// inline with the runs they write: a call per packet costs more than most packets' work.

// A line-delta row: per packet a skip, then literal bytes or a run of one byte.
[[gnu::always_inline]] inline const std::uint8_t* DecodeLineRow(const std::uint8_t* at,
                                                                const std::uint8_t* end, Pixels pixels,
                                                                std::int64_t position) {
  if (at == end) return nullptr;
  for (unsigned packets = *at++; packets > 0; --packets) {
    if (end - at < 2) return nullptr;
    position += at[0];
    const auto size = static_cast<std::int8_t>(at[1]);
    at += 2;
    if (size >= 0) {
      if (end - at < size) return nullptr;
      CopyRun(pixels, position, {at, static_cast<std::size_t>(size)});
      at += size;
      position += size;
    } else {
      if (at == end) return nullptr;
      FillRun(pixels, position, static_cast<std::size_t>(-size), *at++);
      position -= size;
    }
  }
  return at;
}

// A byte-run row: the opposite sense, a run for a non-negative size, literals otherwise.
[[gnu::always_inline]] inline const std::uint8_t* DecodeRunRow(const std::uint8_t* at,
                                                               const std::uint8_t* end, Pixels pixels,
                                                               std::int64_t position) {
  if (at == end) return nullptr;
  for (unsigned packets = *at++; packets > 0; --packets) {
    if (at == end) return nullptr;
    const auto size = static_cast<std::int8_t>(*at++);
    if (size >= 0) {
      if (at == end) return nullptr;
      FillRun(pixels, position, static_cast<std::size_t>(size), *at++);
      position += size;
    } else {
      if (end - at < -size) return nullptr;
      CopyRun(pixels, position, {at, static_cast<std::size_t>(-size)});
      at -= size;
      position -= size;
    }
  }
  return at;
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

void SendColors(platform::Dac& dac, std::span<const std::uint8_t> payload) {
  // Only the low 8 bits of the index reach port 3C8h.
  ForEachColorPacket(payload, [&dac](std::size_t index, const std::uint8_t* colors, std::size_t count) {
    dac.WriteColors(static_cast<std::uint8_t>(index), {colors, count * 3});
  });
}

void DecodePictureChunk(std::uint16_t type, std::span<const std::uint8_t> payload, const Screen& screen) {
  switch (type) {
    case kFliLc: DecodeLineDelta(payload, screen.pixels); return;
    case kFliBlack: ZeroWords(screen.pixels, kPictureWords); return;
    case kFliBrun: DecodeByteRun(payload, screen.pixels, screen.height); return;
    case kFliCopy: CopyWords(payload, screen.pixels, kPictureWords); return;
    default: return;  // other chunk types are passed over by their size
  }
}

void DecodeLineDelta(std::span<const std::uint8_t> payload, Pixels pixels) {
  if (payload.size() < 4) return;
  const std::uint8_t* at = payload.data() + 4;
  const std::uint8_t* const end = payload.data() + payload.size();
  std::int64_t rowStart = std::int64_t{static_cast<std::int16_t>(Le16(payload, 0))} * kRowBytes;
  const auto lineCount = static_cast<std::int16_t>(Le16(payload, 2));
  for (int row = 0; row < lineCount && at != nullptr; ++row, rowStart += kRowBytes) {
    at = DecodeLineRow(at, end, pixels, rowStart);
  }
}

void DecodeByteRun(std::span<const std::uint8_t> payload, Pixels pixels, std::int16_t lineCount) {
  const std::uint8_t* at = payload.data();
  const std::uint8_t* const end = payload.data() + payload.size();
  std::int64_t rowStart = 0;
  for (int row = 0; row < lineCount && at != nullptr; ++row, rowStart += kRowBytes) {
    at = DecodeRunRow(at, end, pixels, rowStart);
  }
}

}  // namespace viewer
