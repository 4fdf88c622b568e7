// What one run of the viewer works on, owned by its program entry: the hardware services and
// the display's screen, whose pixels are the VGA picture and whose colour map is the program's
// one ColorMap (starting as the default palette).
#pragma once

#include "viewer/decoders.h"
#include "viewer/hardware.h"

namespace viewer {

struct Engine {
  Engine(platform::Machine& machine, platform::Host& host, platform::dos::FileServices& files)
      : hardware{.machine = machine, .host = host, .files = files},
        displayScreen{.pixels = machine.vga.picture(), .colorMap = colorMap} {}
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Hardware hardware;
  ColorMap colorMap = DefaultColorMap();
  Screen displayScreen;
};

}  // namespace viewer
