// The window host's cost of showing a changed picture: the DAC's colours applied to the
// 64,000 pixels, the texture updated and scaled into the window, the window presented. Runs on
// a virtual X server of its own.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "platform/host/window/virtual_display.h"
#include "platform/host/window/window_display.h"

namespace {

using platform::window::VirtualDisplay;
using platform::window::WindowDisplay;

void PresentChangedPicture(benchmark::State& state) {
  static std::optional<VirtualDisplay> display = VirtualDisplay::Start();
  if (!display) {
    state.SkipWithError("Xvfb is not installed");
    return;
  }
  setenv("DISPLAY", display->name().c_str(), 1);
  std::string refusal;
  std::unique_ptr<WindowDisplay> window = WindowDisplay::Open("window bench", refusal);
  if (!window) {
    state.SkipWithError(refusal.c_str());
    return;
  }
  platform::Vga vga;
  vga.SetGraphicsAvailable(true);
  vga.SetMode(platform::kGraphicsMode);
  auto& picture = vga.EditPicture();
  for (int i = 0; i < platform::kPictureBytes; ++i) picture[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
  platform::Keyboard keyboard;
  window->Present(vga);
  window->PumpEvents(keyboard);
  int frame = 0;
  for (auto _ : state) {
    vga.EditPicture()[(frame++ * 977) % platform::kPictureBytes] ^= 0x55;
    window->Present(vga);
  }
  state.counters["draws"] = window->drawCount();
}

BENCHMARK(PresentChangedPicture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
