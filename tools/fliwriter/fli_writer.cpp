/*
 * Builds an FLI file in memory from the inside out: payloads from the chunk encoders become
 * chunks, FrameRecord wraps chunks into a record, and EncodeAnimation appends the records to a
 * FileHeader. The first picture goes through FirstFrame and each later step through DeltaFrame,
 * which needs the picture before it. Size fields come ahead of the data they measure, so they are
 * filled in through PutLong once that data is in place. WriteFile then puts the finished bytes on
 * disk.
 */
#include "tools/fliwriter/fli_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace fliwriter {
namespace {

constexpr std::uint16_t kFileMagic = 0xAF11;
constexpr std::uint16_t kFrameMagic = 0xF1FA;

void PutWord(Bytes& out, std::size_t at, std::uint16_t value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Low word first, so 0x12345678 is stored as 78 56 34 12. The four bytes must already exist in
// `out`.
void PutLong(Bytes& out, std::size_t at, std::uint32_t value) {
  PutWord(out, at, static_cast<std::uint16_t>(value & 0xFFFF));
  PutWord(out, at + 2, static_cast<std::uint16_t>(value >> 16));
}

bool AllBlack(const Pixels& pixels) {
  return std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p == 0; });
}

Chunk SmallestPictureChunk(const Pixels& previous, const Pixels& next) {
  // A black chunk has no payload, so no other encoding can be smaller.
  if (AllBlack(next)) return {ChunkType::Black, {}};
  Chunk best{ChunkType::Copy, CopyPayload(next)};
  Bytes byteRun = ByteRunPayload(next);
  if (byteRun.size() < best.payload.size()) best = {ChunkType::ByteRun, std::move(byteRun)};
  std::optional<Bytes> delta = LineDeltaPayload(previous, next);
  // The comparisons are strict, so on a tie the earlier candidate stays: copy before byte run,
  // byte run before delta.
  if (delta && delta->size() < best.payload.size()) best = {ChunkType::LineDelta, std::move(*delta)};
  return best;
}

// Byte runs of a noisy picture outgrow the picture itself, and with the palette the body
// would no longer fit a player's block; such a picture goes as a copy.
Chunk FirstPictureChunk(const Pixels& pixels) {
  if (AllBlack(pixels)) return {ChunkType::Black, {}};
  Bytes byteRun = ByteRunPayload(pixels);
  // Noise can take 324 bytes a row, 64,800 in all; with two chunk headers and 772 palette bytes
  // that makes 65,584, over kMaxBodyBytes. A copy brings the body to 64,784.
  if (byteRun.size() > pixels.size()) return {ChunkType::Copy, CopyPayload(pixels)};
  return {ChunkType::ByteRun, std::move(byteRun)};
}

}  // namespace

Bytes FileHeader(std::int16_t frameCount, std::int16_t speed, std::uint32_t fileBytes) {
  Bytes header(kHeaderBytes, 0);
  PutLong(header, 0, fileBytes);
  PutWord(header, 4, kFileMagic);
  PutWord(header, 6, static_cast<std::uint16_t>(frameCount));
  PutWord(header, 8, kWidth);
  PutWord(header, 10, kHeight);
  PutWord(header, 12, 8);  // bits per pixel
  PutWord(header, 16, static_cast<std::uint16_t>(speed));
  return header;
}

Bytes FrameRecord(std::span<const Chunk> chunks) {
  Bytes record(kFrameHeaderBytes, 0);
  for (const Chunk& chunk : chunks) {
    const std::size_t at = record.size();
    // Rounds up to even: 7 becomes 8, while 6 stays 6.
    const std::size_t padded = (chunk.payload.size() + 1) & ~std::size_t{1};
    record.resize(at + kChunkHeaderBytes);
    // The stored size counts the chunk header and the padding, so a 7-byte payload gives 14.
    PutLong(record, at, static_cast<std::uint32_t>(kChunkHeaderBytes + padded));
    PutWord(record, at + 4, static_cast<std::uint16_t>(chunk.type));
    record.insert(record.end(), chunk.payload.begin(), chunk.payload.end());
    record.resize(at + kChunkHeaderBytes + padded, 0);
  }
  PutLong(record, 0, static_cast<std::uint32_t>(record.size()));
  PutWord(record, 4, kFrameMagic);
  PutWord(record, 6, static_cast<std::uint16_t>(chunks.size()));
  return record;
}

Bytes FirstFrame(const Image& image) {
  const Chunk chunks[] = {{ChunkType::Color, FullColorPayload(image.palette)},
                          FirstPictureChunk(image.pixels)};
  return FrameRecord(chunks);
}

Bytes DeltaFrame(const Image& previous, const Image& next) {
  std::vector<Chunk> chunks;
  if (std::optional<Bytes> colors = ColorDeltaPayload(previous.palette, next.palette)) {
    chunks.push_back({ChunkType::Color, std::move(*colors)});
  }
  // Equal pixels must be caught here, because SmallestPictureChunk returns a chunk even when
  // nothing changed.
  if (previous.pixels != next.pixels) chunks.push_back(SmallestPictureChunk(previous.pixels, next.pixels));
  return FrameRecord(chunks);
}

Bytes EncodeAnimation(std::span<const Image> frames, std::int16_t speed) {
  // The frame count leaves out the ring frame; the size of 0 is replaced at the end.
  Bytes file = FileHeader(static_cast<std::int16_t>(frames.size()), speed, 0);
  auto append = [&file](const Bytes& record) { file.insert(file.end(), record.begin(), record.end()); };
  if (!frames.empty()) {
    append(FirstFrame(frames.front()));
    for (std::size_t i = 1; i < frames.size(); ++i) append(DeltaFrame(frames[i - 1], frames[i]));
    // With a single picture this compares it with itself and appends an empty record.
    append(DeltaFrame(frames.back(), frames.front()));
  }
  PutLong(file, 0, static_cast<std::uint32_t>(file.size()));
  return file;
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int writeError = errno;
  // fclose flushes buffered bytes, so its failure counts as a failed write. It may also change
  // errno, hence the copy taken before it.
  const bool closed = std::fclose(file) == 0;
  if (!written) errno = writeError;
  return written && closed;
}

}  // namespace fliwriter
