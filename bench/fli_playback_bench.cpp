// Playback on the real clock at speed 5 (325 fine-clock units, 69.74 ms): the intervals between
// frames where the user sees them, right after the host's present, in a window of a virtual X
// server of the bench's own (without Xvfb, on a display that discards the picture); and, to
// compare, where the engine's wait for a frame's time ends. Between the two, each frame waits
// for the next retrace of the 70 Hz display before it is drawn. Two files, 150 frames of each:
// frames that change one pixel, and a.fli of ../shared/corpus. Also the processor time
// playback takes (getrusage) against the time it runs.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/host/window/window_display.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/viewer/fli_bytes.h"
#include "tests/support/window/virtual_display.h"
#include "viewer/playback.h"

namespace {

using platform::Nanoseconds;
using platform::window::WindowDisplay;

constexpr int kFrames = 150;
constexpr double kTargetMs = 325 * 256.0 / 1'193'182.0 * 1000.0;

// Waits by sleeping to an absolute time. Notes when each frame is shown (the present after a
// frame is read) and when the engine's wait for a frame ends (the first call after the wait,
// which the engine marks by clearing its wake-up deadline).
class PresentingHost final : public platform::Host {
 public:
  PresentingHost(const platform::Vga& vga, WindowDisplay* window) : vga_(vga), window_(window) {}

  const platform::Clock& clock() const override { return clock_; }
  void Present() override {
    NoteWaitEnd();
    if (window_ != nullptr) window_->Present(vga_);
    if (vga_.pictureVersion() == shownVersion_) return;
    shownVersion_ = vga_.pictureVersion();
    shown.push_back(clock_.Monotonic());
  }

  const viewer::Hardware* hardware = nullptr;
  std::vector<Nanoseconds> shown;
  std::vector<Nanoseconds> waitEnds;

 private:
  void TakeInput(Nanoseconds maxWait) override {
    const Nanoseconds until = platform::WaitEnd(clock_.Monotonic(), maxWait);
    const timespec at{static_cast<time_t>(until.count() / 1'000'000'000),
                      static_cast<long>(until.count() % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {}
    if (window_ == nullptr) return;
    window_->PumpEvents(input_);
    input_.Deliver(keys_, mouse_);
  }
  void NoteWaitEnd() {
    const bool waiting = hardware != nullptr && hardware->wakeDeadline.has_value();
    if (wasWaiting_ && !waiting) waitEnds.push_back(clock_.Monotonic());
    wasWaiting_ = waiting;
  }
  const platform::Vga& vga_;
  WindowDisplay* window_;
  platform::Keyboard keys_;
  platform::MouseDriver mouse_;
  platform::InputQueue input_;
  platform::RealClock clock_;
  bool wasWaiting_ = false;
  std::uint64_t shownVersion_ = 0;
};

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(std::lround(fraction * double(values.size() - 1)))];
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Frames that each change one pixel.
std::string WriteAnimation(const std::string& path) {
  namespace t = viewer::testing;
  t::Bytes file = t::FliHeaderBytes(kFrames + 1, 5);
  for (int k = 0; k <= kFrames + 1; ++k) {
    const auto value = static_cast<std::uint8_t>(k);
    t::Bytes rows{1, static_cast<std::uint8_t>(k % 256), 1, value};
    const t::Bytes frame = t::FrameBytes({t::ChunkBytes(12, t::LineDeltaPayload(0, 1, rows))});
    file.insert(file.end(), frame.begin(), frame.end());
  }
  t::WriteFile(path, file);
  return path;
}

std::vector<double> IntervalsMs(const std::vector<Nanoseconds>& times) {
  std::vector<double> intervals;
  for (std::size_t k = 1; k < times.size(); ++k)
    intervals.push_back(std::chrono::duration<double, std::milli>(times[k] - times[k - 1]).count());
  return intervals;
}

// The mean too: shown at the 70 Hz retrace, 69.73 ms is 4.88 retraces, so most intervals are 5
// of them and about one in eight is 4, while on average the speed holds.
void Report(const char* where, const std::vector<double>& intervals) {
  std::vector<double> deviations;
  double sum = 0;
  for (double interval : intervals) {
    deviations.push_back(std::fabs(interval - kTargetMs));
    sum += interval;
  }
  std::printf(
      "    %-9s min %7.3f  median %7.3f  p99 %7.3f  max %7.3f  mean %7.3f ms; median %+.3f ms off, "
      "p99 of the deviation %.3f ms\n",
      where, Percentile(intervals, 0), Percentile(intervals, 0.5), Percentile(intervals, 0.99),
      Percentile(intervals, 1), sum / double(intervals.size()), Percentile(intervals, 0.5) - kTargetMs,
      Percentile(deviations, 0.99));
}

// Plays `path` for kFrames frames; false when playback failed.
bool Measure(const char* label, const std::string& path, WindowDisplay* window) {
  platform::Machine machine;
  machine.vga.SetGraphicsAvailable(true);
  machine.vga.SetMode(platform::kGraphicsMode);
  PresentingHost host(machine.vga, window);
  platform::dos::FileServices files;
  viewer::Engine engine(machine, host, files);
  host.hardware = &engine.hardware;
  viewer::Hardware& hardware = engine.hardware;
  const double cpuBefore = CpuSeconds();
  const Nanoseconds started = host.clock().Monotonic();
  const viewer::FliStatus status = viewer::PlayAnimation(
      engine, path, -1, [&hardware](std::int16_t frame, std::int16_t count, std::int16_t loop) {
        return static_cast<std::int16_t>(
            frame < kFrames ? viewer::ContinueUntilKey(hardware, frame, count, loop) : 0);
      });
  const double wall = std::chrono::duration<double>(host.clock().Monotonic() - started).count();
  const double cpu = CpuSeconds() - cpuBefore;
  const std::vector<double> atPresent = IntervalsMs(host.shown);
  const std::vector<double> atWaitEnd = IntervalsMs(host.waitEnds);
  if (status != 0 || atPresent.size() + 2 < kFrames || atWaitEnd.size() + 2 < kFrames) {
    std::printf("  %s: playback failed: status %d, %zu intervals\n", label, status, atPresent.size());
    return false;
  }
  std::printf("  %s, %zu intervals (target %.3f ms):\n", label, atPresent.size(), kTargetMs);
  Report("present", atPresent);
  Report("wait end", atWaitEnd);
  std::printf("    processor %.4f s over %.3f s: %.2f%% of one processor\n", cpu, wall, 100.0 * cpu / wall);
  return true;
}

}  // namespace

int main() {
  std::optional<platform::window::VirtualDisplay> display = platform::window::VirtualDisplay::Start();
  std::unique_ptr<WindowDisplay> window;
  std::string refusal = "Xvfb is not installed";
  if (display) {
    setenv("DISPLAY", display->name().c_str(), 1);
    window = WindowDisplay::Open("playback bench", refusal);
  }
  std::printf("playback at speed 5, %s\n",
              window ? (window->software() ? "in a window (drawn by the processor)" : "in a window (OpenGL)")
                     : ("without a window: " + refusal).c_str());
  const test_support::ScratchFolder scratch;
  bool ok = Measure("pixel frames", WriteAnimation(scratch.PathOf("pixels.fli")), window.get());
  const std::filesystem::path corpus =
      std::filesystem::path(QORV_SOURCE_ROOT) / ".." / "shared" / "corpus" / "a.fli";
  if (std::filesystem::exists(corpus)) {
    ok = Measure("a.fli", corpus.string(), window.get()) && ok;
  } else {
    std::printf("  a.fli: skipped, no ../shared/corpus\n");
  }
  return ok ? 0 : 1;
}
