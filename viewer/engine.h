// What one run of the viewer works on, owned by its program entry: the hardware services and
// the program's one ColorMap (starting as the default palette).
#pragma once

#include "viewer/decoders.h"
#include "viewer/hardware.h"

namespace viewer {

struct Engine {
  Engine(platform::Machine& machine, platform::Host& host, platform::dos::FileServices& files)
      : hardware{.machine = machine, .host = host, .files = files} {}
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Hardware hardware;
  ColorMap colorMap = DefaultColorMap();
};

// The display's screen, to decode onto: the VGA picture of `write`, which hosts see changed
// once that write ends, and the program's colour map.
inline Screen DisplayScreen(Engine& engine, const platform::PictureWrite& write) {
  return {.pixels = write.pixels(), .colorMap = engine.colorMap};
}

}  // namespace viewer
