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

// The display's screen, to decode onto: the VGA picture, taken for writing so that hosts
// redraw it, and the program's colour map.
inline Screen DisplayScreen(Engine& engine) {
  return {.pixels = engine.hardware.machine.vga.EditPicture(), .colorMap = engine.colorMap};
}

}  // namespace viewer
