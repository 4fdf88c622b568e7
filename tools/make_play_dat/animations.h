// The kit's animations, drawn frame by frame: the intro play.dat (the group's letters falling
// onto a colour-cycling plasma between two raster bars) and two short loops for the listing.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/fliwriter/fli_image.h"

namespace make_play_dat {

struct Animation {
  const char* fileName;
  std::int16_t speed;  // speed units between frames, about 13.9 ms each
  std::vector<fliwriter::Image> frames;
};

Animation Intro();
Animation PlasmaLoop();
Animation BarsLoop();

}  // namespace make_play_dat
