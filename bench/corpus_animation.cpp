/*
 * Plays one file through a full engine on a machine local to the call, copying the picture and DAC
 * after each record, so that neighbouring copies can be compared for change.
 */
#include "bench/corpus_animation.h"

#include "platform/dos/files.h"
#include "platform/host/scripted/scripted_host.h"
#include "viewer/engine.h"
#include "viewer/reader.h"

namespace bench {

// Speed 5 gives about 0.0697 s a frame.
double SecondsPerFrame(std::int16_t speed) { return speed * 65.0 / 256.0 * 65536.0 / 1193182.0; }

Animation DecodeAnimation(const std::string& path) {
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
  // Runs up to frameCount + 1 times, as the ring frame follows the counted ones; a failed read
  // ends it early and keeps what was decoded.
  for (int i = 0; i <= header.frameCount; ++i) {
    if (viewer::ReadNextFrame(engine, handle) != viewer::FliOk) break;
    animation.frames.push_back({machine.vga.picture(), machine.vga.dac.colors()});
  }
  viewer::CloseFile(engine.hardware, handle);
  animation.secondsPerFrame = SecondsPerFrame(header.speed);
  return animation;
}

int ChangingFramesPerLoop(const Animation& animation) {
  int changing = 0;
  for (std::size_t i = 1; i < animation.frames.size(); ++i) {
    const Frame& before = animation.frames[i - 1];
    const Frame& after = animation.frames[i];
    // Adds 1 even when both differ.
    changing += before.picture != after.picture || before.dac != after.dac;
  }
  return changing;
}

}  // namespace bench
