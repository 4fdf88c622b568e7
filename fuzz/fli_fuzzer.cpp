// Whole FLI files from the fuzzer: opened, every record read and decoded onto a screen of the
// harness's own, then played through the engine on a simulated clock with a callback that
// stops after a bounded number of calls; once with the file wholly read ahead, once through a
// small read-ahead.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/vga/vga.h"
#include "viewer/playback.h"
#include "viewer/reader.h"

namespace {

// Waits move the simulated clock on; nothing is shown.
class FuzzHost final : public platform::Host {
 public:
  // Two seconds before midnight, so that playback also meets the clock's reset.
  FuzzHost() : clock_(std::chrono::hours(24) - std::chrono::seconds(2)) {}
  const platform::Clock& clock() const override { return clock_; }
  void Present() override {}

 private:
  void TakeInput(platform::Nanoseconds maxWait) override {
    clock_.Advance(
        std::clamp(maxWait, platform::Nanoseconds{1000}, platform::Nanoseconds{std::chrono::seconds(1)}));
  }

  platform::SimulatedClock clock_;
};

// The input as a file the DOS services can open by name.
std::string FileOf(const std::uint8_t* data, std::size_t size) {
  static const int fd = ::memfd_create("fli_fuzzer", 0);
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return {};
  return "/proc/self/fd/" + std::to_string(fd);
}

void ReadEveryRecord(viewer::Engine& engine, const std::string& name) {
  std::array<std::uint8_t, viewer::kPictureBytes> picture{};
  viewer::ColorMap map{};
  viewer::Screen screen{.pixels = picture, .colorMap = map};
  viewer::FliHeader header;
  const std::int16_t handle = viewer::OpenAnimation(engine.hardware, name, header);
  if (handle < 0) return;
  const int records = std::max<int>(header.frameCount, 0) + 1;
  for (int record = 0; record < records; ++record) {
    if (viewer::ReadFrame(engine.hardware, handle, screen, viewer::PaletteFlag::Clear) != viewer::FliOk)
      break;
  }
  viewer::CloseFile(engine.hardware, handle);
}

void Play(viewer::Engine& engine, const std::string& name) {
  int calls = 0;
  viewer::PlayAnimation(engine, name, -1, [&calls](std::int16_t, std::int16_t, std::int16_t) {
    return static_cast<std::int16_t>(++calls < 300 ? 1 : 0);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name = FileOf(data, size);
  if (name.empty()) return 0;
  // The whole file read ahead, and a read-ahead of 100 bytes that bodies outgrow and seeks leave.
  for (const std::size_t readAhead : {platform::dos::ReadAhead::kMostBytes, std::size_t{100}}) {
    platform::Machine machine;
    machine.vga.SetGraphicsAvailable(true);
    machine.vga.SetMode(platform::kGraphicsMode);
    FuzzHost host;
    platform::dos::FileServices files({}, readAhead);
    viewer::Engine engine(machine, host, files);
    ReadEveryRecord(engine, name);
    Play(engine, name);
    if (engine.hardware.files.OpenCount() != 0) __builtin_trap();  // every way out closes the file
  }
  return 0;
}
