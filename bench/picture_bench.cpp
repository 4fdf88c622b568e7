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

#include "bench/corpus_animation.h"
#include "platform/host/terminal/picture/picture_renderer.h"
#include "platform/host/terminal/picture/pixel_renderer.h"

namespace {

using bench::Animation;
using bench::Frame;
using platform::terminal::ColorMode;
using platform::terminal::TerminalSize;
using platform::terminal::picture::DrawnPicture;

constexpr TerminalSize kTerminal{50, 160};

const Animation& CorpusAnimation() {
  static const Animation animation =
      bench::DecodeAnimation(std::string(QORV_SOURCE_ROOT) + "/../shared/corpus/a.fli");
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

// Draws frame after frame with `draw` (frame number, output), from frame `first` on, looping back
// to `loopStart`, and reports the bytes.
template <typename Draw>
void DrawFrames(benchmark::State& state, const Animation& animation, std::size_t first, std::size_t loopStart,
                Draw draw) {
  std::string out;
  std::size_t next = first;
  double bytes = 0;
  double frames = 0;
  for (auto _ : state) {
    out.clear();
    draw(next, out);
    benchmark::DoNotOptimize(out.data());
    bytes += static_cast<double>(out.size());
    ++frames;
    next = next + 1 == animation.frames.size() ? loopStart : next + 1;
  }
  Report(state, animation, bytes, frames);
}

// Looping playback after the first frame: frames 2..N, then the ring frame back to the first.
void BM_ChangedCells(benchmark::State& state, ColorMode depth) {
  const Animation& animation = CorpusAnimation();
  if (!Usable(state, animation)) return;
  DrawnPicture drawn;
  auto draw = [&](std::size_t index, std::string& out) {
    const Frame& frame = animation.frames[index];
    platform::terminal::picture::RenderPicture(frame.picture, frame.dac, kTerminal, depth, drawn, out);
  };
  std::string first;
  draw(0, first);
  DrawFrames(state, animation, 1, 1, draw);
}

void BM_FullRedraw(benchmark::State& state, ColorMode depth) {
  const Animation& animation = CorpusAnimation();
  if (!Usable(state, animation)) return;
  DrawnPicture drawn;
  DrawFrames(state, animation, 0, 0, [&](std::size_t index, std::string& out) {
    platform::terminal::picture::ForgetDrawnPicture(drawn);
    const Frame& frame = animation.frames[index];
    platform::terminal::picture::RenderPicture(frame.picture, frame.dac, kTerminal, depth, drawn, out);
  });
}

using platform::terminal::picture::PixelGeometry;
using platform::terminal::picture::PixelProtocol;
using platform::terminal::picture::ScaledPicture;

constexpr TerminalSize kPixelTerminal{25, 80};
constexpr PixelGeometry kPixelCells{.cell = {8, 16}, .limit = {}};

// Looping playback in pixels after the first frame, as fliview draws it.
void BM_PixelsAsPlayed(benchmark::State& state, PixelProtocol protocol) {
  const Animation& animation = CorpusAnimation();
  if (!Usable(state, animation)) return;
  platform::terminal::picture::DrawnPixels drawn;
  auto draw = [&](std::size_t index, std::string& out) {
    const Frame& frame = animation.frames[index];
    platform::terminal::picture::RenderPixels(protocol, frame.picture, frame.dac, kPixelTerminal, kPixelCells,
                                              drawn, out);
  };
  std::string first;
  draw(0, first);
  DrawFrames(state, animation, 1, 1, draw);
}

// The frames scaled as the pixel renderer scales them, for the encoders alone.
const std::vector<ScaledPicture>& ScaledFrames() {
  static const std::vector<ScaledPicture> scaled = [] {
    std::vector<ScaledPicture> frames;
    const auto size = PixelArea(PixelProtocol::Sixel, kPixelTerminal, kPixelCells);
    for (const Frame& frame : CorpusAnimation().frames)
      ScalePicture(frame.picture, size, frames.emplace_back());
    return frames;
  }();
  return scaled;
}

// libsixel given what the kit's encoder is given: an indexed picture and its palette, no
// dithering; its output appended to a string as the kit's is.
class LibsixelEncoder {
 public:
  LibsixelEncoder() {
    if (SIXEL_FAILED(sixel_output_new(&output_, Append, this, nullptr)) ||
        SIXEL_FAILED(sixel_dither_new(&dither_, 256, nullptr)))
      return;
    sixel_output_set_palette_type(output_, SIXEL_PALETTETYPE_RGB);
    sixel_dither_set_pixelformat(dither_, SIXEL_PIXELFORMAT_PAL8);
    sixel_dither_set_diffusion_type(dither_, SIXEL_DIFFUSE_NONE);
  }
  ~LibsixelEncoder() {
    if (dither_ != nullptr) sixel_dither_unref(dither_);
    if (output_ != nullptr) sixel_output_unref(output_);
  }
  LibsixelEncoder(const LibsixelEncoder&) = delete;
  LibsixelEncoder& operator=(const LibsixelEncoder&) = delete;
  bool started() const { return output_ != nullptr && dither_ != nullptr; }

  void Encode(std::span<const std::uint8_t> pixels, int width, int height,
              const std::array<platform::DacColor, 256>& dac, std::string& out) {
    for (std::size_t i = 0; i < dac.size(); ++i) {
      palette_[3 * i] = platform::WidenDacLevel(dac[i].red);
      palette_[3 * i + 1] = platform::WidenDacLevel(dac[i].green);
      palette_[3 * i + 2] = platform::WidenDacLevel(dac[i].blue);
    }
    sixel_dither_set_palette(dither_, palette_.data());
    pixels_.assign(pixels.begin(), pixels.end());  // libsixel takes them as not const
    out_ = &out;
    sixel_encode(pixels_.data(), width, height, 8, dither_, output_);
  }

 private:
  static int Append(char* data, int size, void* self) {
    static_cast<LibsixelEncoder*>(self)->out_->append(data, static_cast<std::size_t>(size));
    return size;
  }

  sixel_output_t* output_ = nullptr;
  sixel_dither_t* dither_ = nullptr;
  std::array<unsigned char, 3 * 256> palette_{};
  std::vector<unsigned char> pixels_;
  std::string* out_ = nullptr;
};

// Every frame whole by `Encoder`: the kit's sixel encoder, libsixel's, the kit's kitty encoder.
template <typename Encoder>
void BM_WholeFrames(benchmark::State& state) {
  const Animation& animation = CorpusAnimation();
  if (!Usable(state, animation)) return;
  Encoder encoder;
  if constexpr (requires { encoder.started(); }) {
    if (!encoder.started()) {
      state.SkipWithError("libsixel does not start");
      return;
    }
  }
  DrawFrames(state, animation, 0, 0, [&](std::size_t index, std::string& out) {
    const ScaledPicture& picture = ScaledFrames()[index];
    encoder.Encode(picture.pixels, picture.size.width, picture.size.height, animation.frames[index].dac, out);
  });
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
BENCHMARK(BM_WholeFrames<platform::terminal::picture::SixelEncoder>)
    ->Name("BM_SixelWhole/own")
    ->Apply(Spread);
BENCHMARK(BM_WholeFrames<LibsixelEncoder>)->Name("BM_SixelWhole/libsixel")->Apply(Spread);
BENCHMARK(BM_WholeFrames<platform::terminal::picture::KittyEncoder>)->Name("BM_KittyWhole")->Apply(Spread);

}  // namespace

BENCHMARK_MAIN();
