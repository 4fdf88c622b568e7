// The small services through which the viewer reaches the PC: the BIOS video mode (interrupt
// 10h), the BIOS keyboard buffer (interrupt 16h), the fine clock built from the BIOS tick count
// (interrupt 1Ah) and channel 0 of the interval timer, the VGA retrace status, and word moves.
//
// The PC polled in busy loops; here an empty poll lets the host wait for input instead. While
// playback waits for a frame's time it names its wake-up deadline, so those idle waits end
// exactly when the frame is due rather than a whole idle poll later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/clock.h"
#include "platform/dos/files.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/vga/interval_timer.h"

namespace viewer {

struct Hardware {
  platform::Machine& machine;
  platform::Host& host;
  platform::dos::FileServices& files;  // the program entry's
  platform::IntervalTimer timer{host.clock()};
  // Host monotonic time at which the frame playback waits for is due, while it waits.
  std::optional<platform::Nanoseconds> wakeDeadline{};
};

std::uint16_t GetVideoMode(Hardware& hardware);
// The whole value goes to the BIOS as AX: high byte 0 selects the mode set, the low byte is the
// mode. Whether it took is seen only by reading the mode back.
void SetVideoMode(Hardware& hardware, std::uint16_t value);

// The key code (scan code high, character low), taken from the buffer once one is there.
platform::KeyCode WaitKey(Hardware& hardware);
// 0 when no key waits, else the waiting key's code; the key stays in the buffer. An empty
// buffer lets the host take in input, waiting for it only until playback's wake-up deadline.
platform::KeyCode PeekKey(Hardware& hardware);
// A short wait for input, for a loop that polls with nothing due and nothing else to wait on.
void AwaitIdle(Hardware& hardware);

// Channel 0 as the fine clock needs it: mode 2 (rate generator), reload 0 (65,536).
void StartFineTimer(Hardware& hardware);
// The tick count shifted left by 8 with the fraction of the tick below it, in 1/256 ticks.
// Read before playback's wake-up deadline, it first lets the host wait, until that deadline
// at most: the value could not have reached the frame's time anyway.
std::int32_t ReadFineClock(Hardware& hardware);
// The fine clock from a tick count and the latched count's high byte.
std::int32_t FineClockValue(std::uint32_t ticks, std::uint8_t latchedHigh);

// Playback's wake-up deadline: the host time at which ReadFineClock next reaches `target`.
void SetWakeTarget(Hardware& hardware, std::int32_t target);
void ClearWakeTarget(Hardware& hardware);

// Returns once the display is in its vertical retrace (at once when it already is).
void WaitRetrace(Hardware& hardware);

// Word moves over byte buffers; a count reaching past either end stops there.
void CopyWords(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination,
               std::size_t wordCount);
void ZeroWords(std::span<std::uint8_t> destination, std::size_t wordCount);

}  // namespace viewer
