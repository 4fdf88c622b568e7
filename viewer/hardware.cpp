#include "viewer/hardware.h"

#include <algorithm>
#include <cstring>

#include "platform/vga/retrace.h"

namespace viewer {
namespace {

using platform::Nanoseconds;

constexpr std::uint8_t kRateGeneratorLowThenHigh = 0x34;
constexpr std::uint8_t kLatchChannel0 = 0x00;
constexpr std::uint8_t kLatchAgain = 0x01;

Nanoseconds Now(const Hardware& hardware) { return hardware.host.clock().Monotonic(); }

// An empty poll: the host takes in input, waiting for it until playback's deadline while
// playback waits for a frame, else not at all, as the program goes on with work of its own.
void TakeInput(Hardware& hardware) {
  Nanoseconds wait{0};
  if (hardware.wakeDeadline) wait = std::max(*hardware.wakeDeadline - Now(hardware), Nanoseconds{0});
  hardware.host.AwaitInput(wait);
}

bool BeforeDeadline(const Hardware& hardware) {
  return hardware.wakeDeadline && Now(hardware) < *hardware.wakeDeadline;
}

// The first timer input cycle since midnight at which the fine clock reads `target`: the
// fraction f > 0 appears 256 * (f - 1) + 1 cycles into the tick, the fraction 0 at its start.
std::int64_t FirstCycleOf(std::int32_t target) {
  const std::int64_t cycles = std::int64_t{target} * 256;
  return (target & 0xFF) == 0 ? cycles : cycles - 255;
}

// What the fine clock reads at a timer input cycle since midnight, channel 0 counting down
// from 65,536 once per tick as StartFineTimer set it.
std::int32_t FineClockAtCycle(std::int64_t cycle) {
  const std::int64_t count =
      (platform::kCyclesPerTick - cycle % platform::kCyclesPerTick) % platform::kCyclesPerTick;
  return FineClockValue(static_cast<std::uint32_t>(cycle / platform::kCyclesPerTick),
                        static_cast<std::uint8_t>(count >> 8));
}

}  // namespace

std::uint16_t GetVideoMode(Hardware& hardware) { return hardware.machine.vga.mode(); }

void SetVideoMode(Hardware& hardware, std::uint16_t value) {
  if ((value >> 8) != 0) return;  // another function of interrupt 10h
  hardware.machine.vga.SetMode(static_cast<std::uint8_t>(value));
  hardware.host.Present();
}

platform::KeyCode WaitKey(Hardware& hardware) {
  platform::Keyboard& keyboard = hardware.machine.keyboard;
  while (keyboard.Empty()) hardware.host.AwaitInput(platform::kUntilInput);
  return *keyboard.Take();
}

platform::KeyCode PeekKey(Hardware& hardware) {
  const platform::Keyboard& keyboard = hardware.machine.keyboard;
  if (keyboard.Empty()) TakeInput(hardware);
  return keyboard.Peek().value_or(0);
}

void AwaitIdle(Hardware& hardware) { hardware.host.AwaitInput(platform::kIdlePollWait); }

void StartFineTimer(Hardware& hardware) {
  hardware.timer.WriteControl(kRateGeneratorLowThenHigh);
  hardware.timer.WriteData(0);
  hardware.timer.WriteData(0);
}

std::int32_t FineClockValue(std::uint32_t ticks, std::uint8_t latchedHigh) {
  const auto fraction = static_cast<std::uint8_t>(0 - latchedHigh);
  return static_cast<std::int32_t>(((ticks & 0xFF'FFFFu) << 8) | fraction);
}

std::int32_t ReadFineClock(Hardware& hardware) {
  if (BeforeDeadline(hardware)) TakeInput(hardware);
  // The tick count first, then the latch: a tick falling between leaves the value a tick behind.
  const std::uint32_t ticks = platform::BiosTickCount(hardware.host.clock());
  hardware.timer.WriteControl(kLatchChannel0);
  hardware.timer.WriteControl(kLatchAgain);
  hardware.timer.ReadData();
  const std::uint8_t high = hardware.timer.ReadData();
  return FineClockValue(ticks, high);
}

void SetWakeTarget(Hardware& hardware, std::int32_t target) {
  const platform::Clock& clock = hardware.host.clock();
  const std::int64_t now = platform::CyclesSinceMidnight(clock);
  std::int64_t due = FirstCycleOf(target);
  // Past its first cycle the clock has reached the target, unless it is in a tick's last 256
  // cycles, which read a fraction of 0: then it gets there when the next tick begins.
  if (due <= now) {
    due = FineClockAtCycle(now) >= target ? now
                                          : (now / platform::kCyclesPerTick + 1) * platform::kCyclesPerTick;
  }
  // A target past midnight is due as far past it as it is past the day's end: the reading then,
  // after the clock's reset, moves the target back by the day.
  const Nanoseconds dueIn = platform::SinceMidnightAtCycle(due) - clock.SinceLocalMidnight();
  hardware.wakeDeadline = clock.Monotonic() + dueIn;
}

void ClearWakeTarget(Hardware& hardware) { hardware.wakeDeadline.reset(); }

void WaitRetrace(Hardware& hardware) {
  for (;;) {
    const Nanoseconds now = Now(hardware);
    if ((platform::InputStatus(now) & platform::kVerticalRetraceBit) != 0) return;
    hardware.host.AwaitInput(platform::NextRetraceStart(now) - now);
  }
}

void CopyWords(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination,
               std::size_t wordCount) {
  const std::size_t bytes = std::min({wordCount * 2, source.size(), destination.size()});
  if (bytes > 0) std::memmove(destination.data(), source.data(), bytes);
}

void ZeroWords(std::span<std::uint8_t> destination, std::size_t wordCount) {
  const std::size_t bytes = std::min(wordCount * 2, destination.size());
  std::fill_n(destination.begin(), bytes, std::uint8_t{0});
}

}  // namespace viewer
