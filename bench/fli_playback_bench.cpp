// Playback on the real clock at speed 5 over 200 frames, with a display that discards what it
// is shown: how far the intervals between frames stray from 325 fine-clock units (median and
// 99th percentile), and the processor time playback takes (getrusage) against the time it runs.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/clock.h"
#include "platform/host.h"
#include "viewer/fli_test_writer.h"
#include "viewer/playback.h"

namespace {

using platform::Nanoseconds;

constexpr int kFrames = 200;
constexpr double kUnitSeconds = 256.0 / 1'193'182.0;

// Waits by sleeping to an absolute time; notes when a frame starts being read: the first call
// after a wait for a frame's time, which the engine marks by clearing its wake-up deadline.
class DiscardingHost final : public platform::Host {
 public:
  const platform::Clock& clock() const override { return clock_; }
  void Present() override { Note(); }
  void AwaitInput(Nanoseconds maxWait) override {
    Note();
    const Nanoseconds until = platform::WaitEnd(clock_.Monotonic(), maxWait);
    const timespec at{static_cast<time_t>(until.count() / 1'000'000'000),
                      static_cast<long>(until.count() % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {}
  }

  const viewer::Hardware* hardware = nullptr;
  std::vector<Nanoseconds> frameStarts;

 private:
  void Note() {
    const bool waiting = hardware != nullptr && hardware->wakeDeadline.has_value();
    if (wasWaiting_ && !waiting) frameStarts.push_back(clock_.Monotonic());
    wasWaiting_ = waiting;
  }
  platform::RealClock clock_;
  bool wasWaiting_ = false;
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

std::string WriteAnimation() {
  viewer::testing::Bytes file = viewer::testing::FliHeaderBytes(kFrames + 1, 5);
  for (int k = 0; k <= kFrames + 1; ++k) {
    const auto frame =
        viewer::testing::PixelFrame(static_cast<std::uint16_t>(k), 0, static_cast<std::uint8_t>(k));
    file.insert(file.end(), frame.begin(), frame.end());
  }
  const auto path = std::filesystem::temp_directory_path() / ("fli-playback-" + std::to_string(::getpid()));
  viewer::testing::WriteFile(path.string(), file);
  return path.string();
}

}  // namespace

int main() {
  platform::Machine machine;
  machine.vga.SetGraphicsAvailable(true);
  machine.vga.SetMode(platform::kGraphicsMode);
  DiscardingHost host;
  platform::dos::FileServices files;
  viewer::Engine engine(machine, host, files);
  host.hardware = &engine.hardware;
  const std::string path = WriteAnimation();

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
  std::filesystem::remove(path);

  std::vector<double> deviations;
  for (std::size_t k = 1; k < host.frameStarts.size(); ++k) {
    const double units =
        std::chrono::duration<double>(host.frameStarts[k] - host.frameStarts[k - 1]).count() / kUnitSeconds;
    deviations.push_back(std::fabs(units - 325.0));
  }
  if (status != 0 || deviations.size() + 2 < kFrames) {
    std::printf("playback failed: status %d, %zu intervals\n", status, deviations.size());
    return 1;
  }
  std::printf("speed 5, %zu intervals between frames, target 325 fine-clock units\n", deviations.size());
  std::printf("deviation median %.3f units, p99 %.3f units, max %.3f units\n", Percentile(deviations, 0.5),
              Percentile(deviations, 0.99), Percentile(deviations, 1.0));
  std::printf("processor %.4f s over %.3f s: %.2f%% of one processor\n", cpu, wall, 100.0 * cpu / wall);
  return 0;
}
