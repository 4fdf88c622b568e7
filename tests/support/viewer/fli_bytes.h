// A tiny FLI writer for the engine's tests, fuzz seeds and benchmarks: bytes laid out by hand,
// so broken files are as easy to make as good ones.
#pragma once

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace viewer::testing {

using Bytes = std::vector<std::uint8_t>;

inline void PutLe16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void PutLe32(Bytes& out, std::uint32_t value) {
  PutLe16(out, static_cast<std::uint16_t>(value));
  PutLe16(out, static_cast<std::uint16_t>(value >> 16));
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The first `count` bytes of `bytes`: a file cut short.
inline Bytes Prefix(const Bytes& bytes, std::size_t count) {
  return Bytes(bytes.begin(), bytes.begin() + count);
}

// The 128-byte file header.
inline Bytes FliHeaderBytes(std::int16_t frames, std::int16_t speed, std::uint16_t magic = 0xAF11,
                            std::uint16_t width = 320) {
  Bytes out;
  PutLe32(out, 0);
  PutLe16(out, magic);
  PutLe16(out, static_cast<std::uint16_t>(frames));
  PutLe16(out, width);
  PutLe16(out, 200);
  PutLe16(out, 8);  // depth
  PutLe16(out, 0);  // flags
  PutLe16(out, static_cast<std::uint16_t>(speed));
  out.resize(128, 0);
  return out;
}

// A chunk whose size field is right unless `size` says otherwise.
inline Bytes ChunkBytes(std::uint16_t type, const Bytes& payload, std::int64_t size = -1) {
  Bytes out;
  PutLe32(out, static_cast<std::uint32_t>(size >= 0 ? size : std::int64_t(payload.size() + 6)));
  PutLe16(out, type);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

// A frame record of these chunks; the chunk count and the size may be given wrong on purpose.
inline Bytes FrameBytes(const std::vector<Bytes>& chunks, int chunkCount = -1, std::int64_t size = -1,
                        std::uint16_t magic = 0xF1FA) {
  Bytes body;
  for (const Bytes& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
  Bytes out;
  PutLe32(out, static_cast<std::uint32_t>(size >= 0 ? size : std::int64_t(body.size() + 16)));
  PutLe16(out, magic);
  PutLe16(out, static_cast<std::uint16_t>(chunkCount >= 0 ? chunkCount : int(chunks.size())));
  out.resize(16, 0);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

struct ColorPacket {
  std::uint8_t skip = 0;
  std::uint8_t count = 0;  // 0 stands for 256
  Bytes rgb;
};

inline Bytes ColorPayload(const std::vector<ColorPacket>& packets) {
  Bytes out;
  PutLe16(out, static_cast<std::uint16_t>(packets.size()));
  for (const ColorPacket& packet : packets) {
    out.push_back(packet.skip);
    out.push_back(packet.count);
    out.insert(out.end(), packet.rgb.begin(), packet.rgb.end());
  }
  return out;
}

// A line-delta payload: first line, line count, then the rows' bytes as given.
inline Bytes LineDeltaPayload(std::int16_t firstLine, std::int16_t lineCount, const Bytes& rows) {
  Bytes out;
  PutLe16(out, static_cast<std::uint16_t>(firstLine));
  PutLe16(out, static_cast<std::uint16_t>(lineCount));
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

// A byte-run picture of 200 rows, each one run of `value` over the whole row.
inline Bytes SolidByteRunPayload(std::uint8_t value) {
  Bytes out;
  for (int row = 0; row < 200; ++row) {
    out.insert(out.end(), {3, 127, value, 127, value, 66, value});
  }
  return out;
}

// One line delta that sets pixel (x, y) to `value`.
inline Bytes PixelFrame(std::uint16_t x, std::int16_t y, std::uint8_t value) {
  Bytes rows{1};
  while (x > 255) {
    rows.back()++;
    rows.insert(rows.end(), {255, 0});
    x = static_cast<std::uint16_t>(x - 255);
  }
  rows.insert(rows.end(), {static_cast<std::uint8_t>(x), 1, value});
  return FrameBytes({ChunkBytes(12, LineDeltaPayload(y, 1, rows))});
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace viewer::testing
