// Timed playback of an FLI file: the first frame at once, then each following frame when its
// time on the fine clock has come, looping back to the second frame after the ring frame for as
// long as the continue-callback lets it go on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "viewer/engine.h"
#include "viewer/fli_status.h"

namespace viewer {

// Asked with (frame number, frame count, loop count) before and during every wait: non-zero to
// go on, 0 to stop.
using FrameCallback = std::function<std::int16_t(std::int16_t, std::int16_t, std::int16_t)>;

// A fine-clock unit is 1/256 of a BIOS tick; a speed unit of the file is 65 of them.
inline constexpr std::int16_t kUnitsPerSpeedUnit = 65;

// `speed` in speed units per frame; a negative speed takes the file's own.
FliStatus PlayAnimation(Engine& engine, const std::string& name, std::int16_t speed,
                        const FrameCallback& callback);
FliStatus PlayUntilKey(Engine& engine, const std::string& name);
FliStatus PlayOnce(Engine& engine, const std::string& name);

// Stops at a waiting key, which it takes from the buffer.
std::int16_t ContinueUntilKey(Hardware& hardware, std::int16_t frameNumber, std::int16_t frameCount,
                              std::int16_t loopCount);
// Goes on while the frame number is below the frame count.
std::int16_t ContinueFirstPass(std::int16_t frameNumber, std::int16_t frameCount, std::int16_t loopCount);

// The delay between frames in fine-clock units, in the 16 bits the PC held it in.
std::int16_t FrameDelay(std::int16_t speed);

}  // namespace viewer
