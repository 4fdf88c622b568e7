// The window host's cost of showing a changed picture: the changed part found, the DAC's
// colours applied to it, scaled into the window and sent to the server; once for one changed
// pixel and once for new colours, which draw the whole picture. Runs on a virtual X server of
// its own.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "platform/host/window/window_display.h"
#include "tests/support/window/virtual_display.h"

namespace {

using platform::window::VirtualDisplay;
using platform::window::WindowDisplay;

// The window of the bench with a picture of no two neighbours alike shown in it.
std::unique_ptr<WindowDisplay> ShownWindow(benchmark::State& state, platform::Vga& vga) {
  static std::optional<VirtualDisplay> display = VirtualDisplay::Start();
  if (!display) {
    state.SkipWithError("Xvfb is not installed");
    return nullptr;
  }
  setenv("DISPLAY", display->name().c_str(), 1);
  std::string refusal;
  std::unique_ptr<WindowDisplay> window = WindowDisplay::Open("window bench", refusal);
  if (!window) {
    state.SkipWithError(refusal.c_str());
    return nullptr;
  }
  vga.SetGraphicsAvailable(true);
  vga.SetMode(platform::kGraphicsMode);
  {
    const platform::PictureWrite write(vga);
    auto& picture = write.pixels();
    for (int i = 0; i < platform::kPictureBytes; ++i) picture[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
  }
  platform::InputQueue input;
  window->Present(vga);
  window->PumpEvents(input);
  return window;
}

// One pixel changed, as a typed glyph or a small delta frame changes a little of the picture.
void PresentChangedPicture(benchmark::State& state) {
  platform::Vga vga;
  std::unique_ptr<WindowDisplay> window = ShownWindow(state, vga);
  if (!window) return;
  int frame = 0;
  for (auto _ : state) {
    platform::PictureWrite(vga).pixels()[(frame++ * 977) % platform::kPictureBytes] ^= 0x55;
    window->Present(vga);
  }
  state.counters["draws"] = window->drawCount();
}

// A colour changed, so every pixel of the picture is drawn again, as in a frame with a palette.
void PresentNewColours(benchmark::State& state) {
  platform::Vga vga;
  std::unique_ptr<WindowDisplay> window = ShownWindow(state, vga);
  if (!window) return;
  int frame = 0;
  for (auto _ : state) {
    vga.dac.WriteIndex(7);
    vga.dac.WriteData(static_cast<std::uint8_t>(frame++ & 0x3F));  // red, a new level each time
    window->Present(vga);
  }
  state.counters["draws"] = window->drawCount();
}

BENCHMARK(PresentChangedPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(PresentNewColours)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
