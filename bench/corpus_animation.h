// An animation decoded by the viewer's engine, frame by frame, as the picture and the DAC stood
// after each: what the picture benchmarks draw and what they count changes against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/terminal/picture/picture_renderer.h"

namespace bench {

struct Frame {
  platform::terminal::picture::PictureBytes picture{};
  platform::terminal::picture::DacColors dac{};
};

struct Animation {
  std::vector<Frame> frames;  // the first frame, the frames after it, the ring frame last
  double secondsPerFrame = 0;
};

// A speed unit is 65/256 of a BIOS tick, which is 65,536 cycles of 1,193,182 Hz.
double SecondsPerFrame(std::int16_t speed);

// No frames when the file cannot be opened.
Animation DecodeAnimation(const std::string& path);

// Of one loop (frames 2..N and the ring frame), how many change the picture or the DAC: the
// frames a terminal is sent.
int ChangingFramesPerLoop(const Animation& animation);

}  // namespace bench
