// What drawing mode 13h on a terminal costs: every frame of the corpus file a.fli, decoded by
// the viewer's engine, rendered as it plays (only the cells that changed) and as full redraws,
// on a 160x50 terminal in 24-bit and in 256 colours; and in pixels on an 80x25 terminal of 8x16
// cells (512x384): sixel as it plays (the bands that changed) and whole, by the kit's own
// encoder and by libsixel, and the kitty protocol. Reported per frame and, at the file's own
// speed, per second; each run nine times with min, median and max.
#include <benchmark/benchmark.h>
#include <sixel.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/scripted/scripted_host.h"
#include "platform/host/terminal/picture/picture_renderer.h"
#include "platform/host/terminal/picture/pixel_renderer.h"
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

using platform::terminal::picture::PixelGeometry;
using platform::terminal::picture::PixelProtocol;

constexpr TerminalSize kPixelTerminal{25, 80};
constexpr PixelGeometry kPixelCells{.cell = {8, 16}, .limit = {}};

// Looping playback in pixels after the first frame, as fliview draws it.
void BM_PixelsAsPlayed(benchmark::State& state, PixelProtocol protocol) {
  const Animation& animation = CorpusAnimation();
  if (!Usable(state, animation)) return;
  platform::terminal::picture::DrawnPixels drawn;
  std::string out;
  platform::terminal::picture::RenderPixels(protocol, animation.frames[0].picture, animation.frames[0].dac,
                                            kPixelTerminal, kPixelCells, drawn, out);
  std::size_t next = 1;
  double bytes = 0;
  double frames = 0;
  for (auto _ : state) {
    out.clear();
    const Frame& frame = animation.frames[next];
    platform::terminal::picture::RenderPixels(protocol, frame.picture, frame.dac, kPixelTerminal, kPixelCells,
                                              drawn, out);
    benchmark::DoNotOptimize(out.data());
    bytes += static_cast<double>(out.size());
    ++frames;
    next = next + 1 == animation.frames.size() ? 1 : next + 1;
  }
  Report(state, animation, bytes, frames);
}

// The frames scaled as the pixel renderer scales them, for the encoders alone.
const std::vector<platform::terminal::picture::ScaledPicture>& ScaledFrames() {
  static const std::vector<platform::terminal::picture::ScaledPicture> scaled = [] {
    std::vector<platform::terminal::picture::ScaledPicture> frames;
    const auto size = PixelArea(PixelProtocol::Sixel, kPixelTerminal, kPixelCells);
    for (const Frame& frame : CorpusAnimation().frames) {
      ScalePicture(frame.picture, size, frames.emplace_back());
    }
    return frames;
  }();
  return scaled;
}

// A whole frame, every band, by the kit's sixel encoder.
void BM_SixelWholeOwn(benchmark::State& state) {
  const Animation& animation = CorpusAnimation();
  if (!Usable(state, animation)) return;
  platform::terminal::picture::SixelEncoder encoder;
  std::string out;
  std::size_t next = 0;
  double bytes = 0;
  double frames = 0;
  for (auto _ : state) {
    out.clear();
    const auto& picture = ScaledFrames()[next];
    encoder.Encode(picture.pixels, picture.size.width, picture.size.height, animation.frames[next].dac, out);
    benchmark::DoNotOptimize(out.data());
    bytes += static_cast<double>(out.size());
    ++frames;
    next = (next + 1) % animation.frames.size();
  }
  Report(state, animation, bytes, frames);
}

int CountBytes(char* /*data*/, int size, void* total) {
  *static_cast<double*>(total) += size;
  return size;
}

// The same frame by libsixel: an indexed picture with its palette given, no dithering.
void BM_SixelWholeLibsixel(benchmark::State& state) {
  const Animation& animation = CorpusAnimation();
  if (!Usable(state, animation)) return;
  double bytes = 0;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, CountBytes, &bytes, nullptr)) ||
      SIXEL_FAILED(sixel_dither_new(&dither, 256, nullptr))) {
    state.SkipWithError("libsixel does not start");
    return;
  }
  sixel_output_set_palette_type(output, SIXEL_PALETTETYPE_RGB);
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  sixel_dither_set_diffusion_type(dither, SIXEL_DIFFUSE_NONE);
  std::vector<unsigned char> pixels;
  std::array<unsigned char, 3 * 256> palette{};
  std::size_t next = 0;
  double frames = 0;
  for (auto _ : state) {
    const auto& picture = ScaledFrames()[next];
    const auto& dac = animation.frames[next].dac;
    for (std::size_t i = 0; i < 256; ++i) {
      palette[3 * i] = platform::WidenDacLevel(dac[i].red);
      palette[3 * i + 1] = platform::WidenDacLevel(dac[i].green);
      palette[3 * i + 2] = platform::WidenDacLevel(dac[i].blue);
    }
    sixel_dither_set_palette(dither, palette.data());
    pixels.assign(picture.pixels.begin(), picture.pixels.end());
    sixel_encode(pixels.data(), picture.size.width, picture.size.height, 8, dither, output);
    ++frames;
    next = (next + 1) % animation.frames.size();
  }
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  Report(state, animation, bytes, frames);
}

void BM_KittyWhole(benchmark::State& state) {
  const Animation& animation = CorpusAnimation();
  if (!Usable(state, animation)) return;
  platform::terminal::picture::KittyEncoder encoder;
  std::string out;
  std::size_t next = 0;
  double bytes = 0;
  double frames = 0;
  for (auto _ : state) {
    out.clear();
    const auto& picture = ScaledFrames()[next];
    encoder.Encode(picture.pixels, picture.size.width, picture.size.height, animation.frames[next].dac, out);
    benchmark::DoNotOptimize(out.data());
    bytes += static_cast<double>(out.size());
    ++frames;
    next = (next + 1) % animation.frames.size();
  }
  Report(state, animation, bytes, frames);
}

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// Nine runs each, reported with their min, median and max.
void Spread(benchmark::internal::Benchmark* bench) {
  bench->Repetitions(9)->ComputeStatistics("min", Min)->ComputeStatistics("max", Max);
}

BENCHMARK_CAPTURE(BM_ChangedCells, true_color, ColorMode::TrueColor)->Apply(Spread);
BENCHMARK_CAPTURE(BM_ChangedCells, palette_256, ColorMode::Indexed256)->Apply(Spread);
BENCHMARK_CAPTURE(BM_FullRedraw, true_color, ColorMode::TrueColor)->Apply(Spread);
BENCHMARK_CAPTURE(BM_FullRedraw, palette_256, ColorMode::Indexed256)->Apply(Spread);
BENCHMARK_CAPTURE(BM_PixelsAsPlayed, sixel, PixelProtocol::Sixel)->Apply(Spread);
BENCHMARK_CAPTURE(BM_PixelsAsPlayed, kitty, PixelProtocol::Kitty)->Apply(Spread);
BENCHMARK(BM_SixelWholeOwn)->Apply(Spread);
BENCHMARK(BM_SixelWholeLibsixel)->Apply(Spread);
BENCHMARK(BM_KittyWhole)->Apply(Spread);

}  // namespace

BENCHMARK_MAIN();
