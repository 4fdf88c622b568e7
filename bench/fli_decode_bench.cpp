// Frames read and decoded per second by the FLI engine, as looping playback reads them but
// without waiting: the sample animation, and a generated file of full-screen byte-run and
// copy frames (the heaviest chunks there are).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/host.h"
#include "tests/support/viewer/fli_bytes.h"
#include "viewer/reader.h"

namespace {

// 40 frames: byte-run pictures of noisy rows alternating with copy chunks, then the ring frame.
std::string GeneratedFile() {
  using viewer::testing::Bytes;
  Bytes file = viewer::testing::FliHeaderBytes(40, 0);
  std::uint32_t seed = 12345;
  // Unsigned arithmetic wraps at 32 bits, and the top byte is taken because the low bits of such a
  // generator vary least. The fixed seed gives the same file on every run.
  auto next = [&seed] { return static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 24); };
  // The header counts 40 frames but 41 records are written: record 0 is decoded before timing, and
  // records 1 to 40 are replayed, 20 copies and 20 byte-runs.
  for (int frame = 0; frame <= 40; ++frame) {
    Bytes payload;
    if (frame % 2 == 0) {
      for (int row = 0; row < 200; ++row) {
        payload.push_back(10);
        for (int p = 0; p < 5; ++p) payload.insert(payload.end(), {32, next()});  // runs of 32
        payload.push_back(0x80 + 0x60);                                           // 160 literals
        for (int i = 0; i < 160; ++i) payload.push_back(next());
        for (int p = 0; p < 4; ++p) payload.insert(payload.end(), {0, 0});
      }
    } else {
      for (int i = 0; i < 64'000; ++i) payload.push_back(next());
    }
    const Bytes record =
        viewer::testing::FrameBytes({viewer::testing::ChunkBytes(frame % 2 == 0 ? 15 : 16, payload)});
    file.insert(file.end(), record.begin(), record.end());
  }
  // The process id keeps benchmark processes running at the same time from overwriting each
  // other's file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("fli-bench-" + std::to_string(::getpid()))).string();
  viewer::testing::WriteFile(path, file);
  return path;
}

// Decodes the first frame before timing starts, then times whole loops: each iteration seeks back
// to the second record and decodes frameCount records, the ring frame last. With delta frames this
// relies on the ring frame restoring the first picture, which the second record's changes build
// on.
void DecodeLooping(benchmark::State& state, const std::string& path) {
  platform::Machine machine;
  platform::QuietHost host;
  platform::dos::FileServices files;
  viewer::Hardware hardware{.machine = machine, .host = host, .files = files};
  std::array<std::uint8_t, viewer::kPictureBytes> picture{};
  viewer::ColorMap map{};
  viewer::Screen screen{.pixels = picture, .colorMap = map};
  viewer::FliHeader header;
  const std::int16_t handle = viewer::OpenAnimation(hardware, path, header);
  if (handle < 0 || viewer::ReadFrame(hardware, handle, screen, viewer::PaletteFlag::Clear) != 0) {
    state.SkipWithError(("cannot read " + path).c_str());
    return;
  }
  // Must be taken here, while the position is just past the first record.
  const std::int32_t second = viewer::TellFile(hardware, handle);
  std::int64_t frames = 0;
  for (auto _ : state) {
    viewer::SeekFile(hardware, handle, second, viewer::SeekMethod::FromStart);
    for (int record = 0; record < header.frameCount; ++record) {
      if (viewer::ReadFrame(hardware, handle, screen, viewer::PaletteFlag::Clear) != 0)
        state.SkipWithError("read failed");
    }
    frames += header.frameCount;
    // Nothing else reads the picture, so this keeps the compiler from dropping the decoding
    // writes.
    benchmark::DoNotOptimize(picture.data());
  }
  state.SetItemsProcessed(frames);  // shown as frames per second
  viewer::CloseFile(hardware, handle);
}

void BM_SampleAnimation(benchmark::State& state) {
  const std::string path = std::string(QORV_SOURCE_ROOT) + "/../shared/corpus/a.fli";
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("no sample corpus");
    return;
  }
  DecodeLooping(state, path);
}
// Rates use elapsed time rather than processor time, so time blocked on file reads counts too.
BENCHMARK(BM_SampleAnimation)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writing and removing the file stay outside the timed loop.
void BM_FullScreenByteRunAndCopy(benchmark::State& state) {
  const std::string path = GeneratedFile();
  DecodeLooping(state, path);
  std::filesystem::remove(path);
}
BENCHMARK(BM_FullScreenByteRunAndCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
