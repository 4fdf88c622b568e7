// The renderer's output: bytes and time for one highlight move of the role menu (two items of
// 19 cells swap colours; budget 200 bytes) and for a full screen of ANSI art drawn from scratch
// in 24-bit colour (budget 40 KB): the kit's five screens as the console device types them,
// runs of shaded blocks in random colours, and the worst case of a new colour in every cell.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "platform/dos/console_device.h"
#include "platform/host/terminal/renderer.h"
#include "platform/machine.h"

namespace {

using platform::Cell;
using platform::terminal::ColorMode;
using platform::terminal::CursorStyle;
using platform::terminal::Frame;
using platform::terminal::FrameRenderer;

void PutText(Frame& frame, int row, int column, std::string_view text, std::uint8_t attribute) {
  for (char c : text) frame.At(row, column++) = Cell{static_cast<std::uint8_t>(c), attribute};
}

Frame MenuFrame(bool secondHighlighted) {
  Frame frame;
  frame.cursor.visible = false;
  PutText(frame, 18, 31, "      Artist       ", secondHighlighted ? 0xF9 : 0x9F);
  PutText(frame, 19, 31, "     Musician      ", secondHighlighted ? 0x9F : 0xF9);
  PutText(frame, 20, 31, "    Programmer     ", 0xF9);
  return frame;
}

// Shaded blocks and letters in runs of one to eight cells, each run in a colour of its own, as
// the kit's screens are drawn.
Frame ArtFrame() {
  std::mt19937 random(1992);
  constexpr std::uint8_t kShapes[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, 0xC4, 'Q', 'o', ' '};
  Frame frame;
  frame.cursor.visible = false;
  for (std::size_t i = 0; i < frame.cells.size();) {
    const std::size_t run = 1 + random() % 8;
    const auto attribute = static_cast<std::uint8_t>(random() & 0x7F);
    const std::uint8_t shape = kShapes[random() % std::size(kShapes)];
    for (std::size_t k = 0; k < run && i < frame.cells.size(); ++k) frame.cells[i++] = Cell{shape, attribute};
  }
  return frame;
}

Frame EveryCellNewColour() {
  Frame frame;
  frame.cursor.visible = false;
  for (std::size_t i = 0; i < frame.cells.size(); ++i) {
    frame.cells[i] = Cell{0xB1, static_cast<std::uint8_t>((i * 37 + i / 80) & 0x7F)};
  }
  return frame;
}

// A kit screen as `type` shows it: up to the first Ctrl+Z, through the ANSI console device.
Frame KitFrame(const std::string& name) {
  std::ifstream file(std::string(QORV_SOURCE_ROOT) + "/kit/" + name, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  bytes = bytes.substr(0, bytes.find('\x1a'));
  platform::Machine machine;
  platform::dos::ConsoleDevice device(machine.screen, machine.speaker);
  device.Write(bytes);
  Frame frame;
  frame.cursor.visible = false;
  for (int row = 1; row <= platform::kTextRows; ++row) {
    for (int column = 1; column <= platform::kTextColumns; ++column)
      frame.At(row, column) = machine.screen.At(row, column);
  }
  return frame;
}

void BM_HighlightMove(benchmark::State& state) {
  FrameRenderer renderer(ColorMode::TrueColor, CursorStyle::Decscusr);
  const Frame frames[2] = {MenuFrame(false), MenuFrame(true)};
  renderer.Render(frames[0]);
  std::size_t bytes = 0;
  int next = 1;
  for (auto _ : state) {
    bytes = renderer.Render(frames[next]).size();
    next = 1 - next;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void FullScreen(benchmark::State& state, const Frame& frame) {
  FrameRenderer renderer(ColorMode::TrueColor, CursorStyle::Decscusr);
  std::size_t bytes = 0;
  for (auto _ : state) {
    renderer.Forget();
    bytes = renderer.Render(frame).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_FullScreenKitScreen(benchmark::State& state, const std::string& name) {
  FullScreen(state, KitFrame(name));
}
void BM_FullScreenAnsiArt(benchmark::State& state) { FullScreen(state, ArtFrame()); }
void BM_FullScreenEveryCellNewColour(benchmark::State& state) { FullScreen(state, EveryCellNewColour()); }

BENCHMARK(BM_HighlightMove);
BENCHMARK_CAPTURE(BM_FullScreenKitScreen, qorvstrt, std::string("qorvstrt.ans"));
BENCHMARK_CAPTURE(BM_FullScreenKitScreen, qorvbar, std::string("qorvbar.ans"));
BENCHMARK_CAPTURE(BM_FullScreenKitScreen, qorvapp, std::string("qorvapp.ans"));
BENCHMARK_CAPTURE(BM_FullScreenKitScreen, qorvdone, std::string("qorvdone.ans"));
BENCHMARK_CAPTURE(BM_FullScreenKitScreen, qorvend, std::string("qorvend.ans"));
BENCHMARK(BM_FullScreenAnsiArt);
BENCHMARK(BM_FullScreenEveryCellNewColour);

}  // namespace

BENCHMARK_MAIN();
