// What the engine's tests run on: a machine with graphics on a scripted host at a chosen time
// of day, real file services, and files written into a fresh folder of the test's own.
#pragma once

#include <string>

#include "platform/host/scripted/scripted_host.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/viewer/fli_bytes.h"
#include "viewer/engine.h"

namespace viewer::testing {

class EngineRig {
 public:
  explicit EngineRig(platform::Nanoseconds timeOfDay = std::chrono::hours(12))
      : host(machine, platform::SimulatedClock(timeOfDay)), engine(machine, host, files) {
    machine.vga.SetGraphicsAvailable(true);
    machine.vga.SetMode(platform::kGraphicsMode);
  }

  std::string Write(const std::string& name, const Bytes& bytes) const {
    const std::string path = folder.PathOf(name);
    WriteFile(path, bytes);
    return path;
  }
  platform::Nanoseconds Now() const { return host.clock().Monotonic(); }
  std::uint8_t Pixel(int x, int y) const { return machine.vga.picture()[y * 320 + x]; }

  platform::Machine machine;
  platform::ScriptedHost host;
  platform::dos::FileServices files;
  Engine engine;
  test_support::ScratchFolder folder;
};

}  // namespace viewer::testing
