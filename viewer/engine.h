// What one run of the viewer works on, owned by its program entry: the hardware services and
// the program's one ColorMap (starting as the default palette).
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "viewer/decoders.h"
#include "viewer/hardware.h"

namespace viewer {

struct Engine {
  // `kitFolder` and `readAhead` as for platform::dos::FileServices.
  Engine(platform::Machine& machine, platform::Host& host, std::string kitFolder = {},
         std::size_t readAhead = platform::dos::FileServices::kReadAheadBytes)
      : hardware{.machine = machine,
                 .host = host,
                 .files = platform::dos::FileServices(std::move(kitFolder), readAhead)} {}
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
