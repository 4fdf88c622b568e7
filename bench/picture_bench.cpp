// What drawing mode 13h on a terminal costs: every frame of the corpus file a.fli, decoded by
// the viewer's engine, rendered as it plays (only the cells that changed) and as full redraws,
// on a 160x50 terminal in 24-bit and in 256 colours. Reported per frame and, at the file's own
// speed, per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/scripted/scripted_host.h"
#include "platform/host/terminal/picture/picture_renderer.h"
#include "viewer/engine.h"
#include "viewer/reader.h"

namespace {

using platform::terminal::ColorMode;
using platform::terminal::TerminalSize;
using platform::terminal::picture::DrawnPicture;

constexpr TerminalSize kTerminal{50, 160};

struct Frame {
  platform::terminal::picture::PictureBytes picture{};
  platform::terminal::picture::DacColors dac{};
};

struct Animation {
  std::vector<Frame> frames;  // the first frame, the frames after it, the ring frame last
  double secondsPerFrame = 0;
};

// A speed unit is 65/256 of a BIOS tick, which is 65,536 cycles of 1,193,182 Hz.
double SecondsPerFrame(std::int16_t speed) { return speed * 65.0 / 256.0 * 65536.0 / 1193182.0; }

Frame Capture(const platform::Machine& machine) { return {machine.vga.picture(), machine.vga.dac.colors()}; }

Animation Decode(const std::string& path) {
  platform::Machine machine;
  platform::ScriptedHost host(machine);
  platform::dos::FileServices files;
  viewer::Engine engine(machine, host, files);
  machine.vga.SetGraphicsAvailable(true);
  machine.vga.SetMode(platform::kGraphicsMode);
  Animation animation;
  viewer::FliHeader header;
  const std::int16_t handle = viewer::OpenAnimation(engine.hardware, path, header);
  if (handle <= 0) return animation;
  for (int i = 0; i <= header.frameCount; ++i) {
    if (viewer::ReadNextFrame(engine, handle) != viewer::FliOk) break;
    animation.frames.push_back(Capture(machine));
  }
  viewer::CloseFile(engine.hardware, handle);
  animation.secondsPerFrame = SecondsPerFrame(header.speed);
  return animation;
}

const Animation& CorpusAnimation() {
  static const Animation animation = Decode(std::string(QORV_SOURCE_ROOT) + "/../shared/corpus/a.fli");
  return animation;
}

bool Usable(benchmark::State& state, const Animation& animation) {
  if (animation.frames.size() >= 2) return true;
  state.SkipWithError("../shared/corpus/a.fli is not there or does not decode");
  return false;
}

void Report(benchmark::State& state, const Animation& animation, double bytes, double frames) {
  state.counters["bytes_per_frame"] = bytes / frames;
  state.counters["bytes_per_second_at_speed"] = bytes / frames / animation.secondsPerFrame;
  state.counters["frame_ms_at_speed"] = animation.secondsPerFrame * 1000.0;
}

// Looping playback after the first frame: frames 2..N, then the ring frame back to the first.
void BM_ChangedCells(benchmark::State& state, ColorMode depth) {
  const Animation& animation = CorpusAnimation();
  if (!Usable(state, animation)) return;
  DrawnPicture drawn;
  std::string out;
  platform::terminal::picture::RenderPicture(animation.frames[0].picture, animation.frames[0].dac, kTerminal,
                                             depth, drawn, out);
  std::size_t next = 1;
  double bytes = 0;
  double frames = 0;
  for (auto _ : state) {
    out.clear();
    const Frame& frame = animation.frames[next];
    platform::terminal::picture::RenderPicture(frame.picture, frame.dac, kTerminal, depth, drawn, out);
    benchmark::DoNotOptimize(out.data());
    bytes += static_cast<double>(out.size());
    ++frames;
    next = next + 1 == animation.frames.size() ? 1 : next + 1;
  }
  Report(state, animation, bytes, frames);
}

void BM_FullRedraw(benchmark::State& state, ColorMode depth) {
  const Animation& animation = CorpusAnimation();
  if (!Usable(state, animation)) return;
  DrawnPicture drawn;
  std::string out;
  std::size_t next = 0;
  double bytes = 0;
  double frames = 0;
  for (auto _ : state) {
    out.clear();
    platform::terminal::picture::ForgetDrawnPicture(drawn);
    const Frame& frame = animation.frames[next];
    platform::terminal::picture::RenderPicture(frame.picture, frame.dac, kTerminal, depth, drawn, out);
    benchmark::DoNotOptimize(out.data());
    bytes += static_cast<double>(out.size());
    ++frames;
    next = (next + 1) % animation.frames.size();
  }
  Report(state, animation, bytes, frames);
}

BENCHMARK_CAPTURE(BM_ChangedCells, true_color, ColorMode::TrueColor);
BENCHMARK_CAPTURE(BM_ChangedCells, palette_256, ColorMode::Indexed256);
BENCHMARK_CAPTURE(BM_FullRedraw, true_color, ColorMode::TrueColor);
BENCHMARK_CAPTURE(BM_FullRedraw, palette_256, ColorMode::Indexed256);

}  // namespace

BENCHMARK_MAIN();
