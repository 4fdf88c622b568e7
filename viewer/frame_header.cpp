/*
 * Decodes a 128-byte FLI header at fixed offsets and checks no value; the span's fixed extent
 * rules out a short read.
 */
#include "viewer/frame_header.h"

#include <algorithm>

#include "viewer/little_endian.h"

namespace viewer {

FliHeader ParseFliHeader(std::span<const std::uint8_t, kFliHeaderBytes> bytes) {
  FliHeader header;
  header.fileSize = Le32(bytes, 0);
  header.magic = Le16(bytes, 4);
  header.frameCount = static_cast<std::int16_t>(Le16(bytes, 6));
  header.width = Le16(bytes, 8);
  header.height = Le16(bytes, 10);
  // The destination array sets the length: bytes 12 to 15 stay raw.
  std::copy_n(bytes.begin() + 12, header.further.size(), header.further.begin());
  header.speed = static_cast<std::int16_t>(Le16(bytes, 16));
  std::copy_n(bytes.begin() + 18, header.reserved.size(), header.reserved.begin());
  return header;
}

}  // namespace viewer
