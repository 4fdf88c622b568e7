// Writes the two heaviest kinds of FLI file there are into a directory: brun.fli, every frame a
// full-screen byte-run picture, and copy.fli, every frame a full-screen copy, each of 50 frames
// (2-3 MB) and of 110 (brun_large.fli, copy_large.fli: 5-7 MB, past any small read-ahead). The
// pictures change from frame to frame, so no decoder can skip work.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/fliwriter/fli_writer.h"

namespace {

// Rows of runs from 2 to 14 pixels on the left, noise on the right: both packet kinds of a
// byte-run row, and a copy chunk's worth of changing bytes.
fliwriter::Pixels Picture(int frame) {
  fliwriter::Pixels pixels{};
  std::uint32_t seed = 2'654'435'761u * static_cast<std::uint32_t>(frame + 1);
  for (int y = 0; y < fliwriter::kHeight; ++y) {
    for (int x = 0; x < fliwriter::kWidth; ++x) {
      seed = seed * 1'103'515'245u + 12'345u;
      const int run = 2 + (y + frame) % 13;
      const int value = x < fliwriter::kWidth / 2 ? (x + frame * 3) / run * 7 + y : int(seed >> 24);
      pixels[static_cast<std::size_t>(y * fliwriter::kWidth + x)] = static_cast<std::uint8_t>(value);
    }
  }
  return pixels;
}

fliwriter::Palette Greys() {
  fliwriter::Palette palette{};
  for (int i = 0; i < 256; ++i) {
    const auto level = static_cast<std::uint8_t>(i / 4);
    palette[static_cast<std::size_t>(i)] = {level, level, level};
  }
  return palette;
}

// Frames 1..N of one chunk type and the ring frame, which shows frame 1 again.
fliwriter::Bytes Animation(fliwriter::ChunkType type, std::int16_t frames) {
  fliwriter::Bytes file = fliwriter::FileHeader(frames, 1, 0);
  for (int frame = 0; frame <= frames; ++frame) {
    const fliwriter::Pixels pixels = Picture(frame % frames);
    std::vector<fliwriter::Chunk> chunks;
    if (frame == 0) chunks.push_back({fliwriter::ChunkType::Color, fliwriter::FullColorPayload(Greys())});
    chunks.push_back({type, type == fliwriter::ChunkType::Copy ? fliwriter::CopyPayload(pixels)
                                                               : fliwriter::ByteRunPayload(pixels)});
    const fliwriter::Bytes record = fliwriter::FrameRecord(chunks);
    file.insert(file.end(), record.begin(), record.end());
  }
  const auto size = static_cast<std::uint32_t>(file.size());
  for (int i = 0; i < 4; ++i) file[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: fli_samples DIRECTORY\n", stderr);
    return 2;
  }
  const std::string directory = argv[1];
  struct Sample {
    const char* name;
    fliwriter::ChunkType type;
    std::int16_t frames;
  };
  for (const Sample& sample : {Sample{"brun.fli", fliwriter::ChunkType::ByteRun, 50},
                               Sample{"copy.fli", fliwriter::ChunkType::Copy, 50},
                               Sample{"brun_large.fli", fliwriter::ChunkType::ByteRun, 110},
                               Sample{"copy_large.fli", fliwriter::ChunkType::Copy, 110}}) {
    if (!fliwriter::WriteFile(directory + "/" + sample.name, Animation(sample.type, sample.frames))) {
      std::perror(sample.name);
      return 1;
    }
  }
  return 0;
}
