#include "platform/vga/interval_timer.h"

namespace platform {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

constexpr std::uint8_t kChannelBits = 0xC0;
constexpr std::uint8_t kAccessShift = 4;
constexpr std::uint8_t kModeShift = 1;

}  // namespace

std::int64_t CyclesSinceMidnight(const Clock& clock) {
  // Split into seconds and the rest so the product stays inside 64 bits.
  const std::int64_t ns = clock.SinceLocalMidnight().count();
  const std::int64_t seconds = ns / kNanosecondsPerSecond;
  const std::int64_t rest = ns % kNanosecondsPerSecond;
  return seconds * kTimerInputHz + rest * kTimerInputHz / kNanosecondsPerSecond;
}

Nanoseconds SinceMidnightAtCycle(std::int64_t cycle) {
  const std::int64_t seconds = cycle / kTimerInputHz;
  const std::int64_t rest = cycle % kTimerInputHz;
  return Nanoseconds{seconds * kNanosecondsPerSecond +
                     (rest * kNanosecondsPerSecond + kTimerInputHz - 1) / kTimerInputHz};
}

std::uint32_t BiosTickCount(const Clock& clock) {
  return static_cast<std::uint32_t>(CyclesSinceMidnight(clock) / kCyclesPerTick);
}

void IntervalTimer::WriteControl(std::uint8_t value) {
  if ((value & kChannelBits) != 0) return;  // channels 1, 2 and the read-back command
  const auto access = static_cast<Access>((value >> kAccessShift) & 0x03);
  if (access == Access::Latch) {
    // A second latch is ignored while a latched count waits to be read.
    if (!latched_) {
      latchedCount_ = LiveCount();
      latched_ = true;
      readHighNext_ = false;
    }
    return;
  }
  access_ = access;
  mode_ = static_cast<std::uint8_t>((value >> kModeShift) & 0x07);
  if (mode_ >= 6) mode_ = static_cast<std::uint8_t>(mode_ - 4);  // 6 and 7 stand for 2 and 3
  latched_ = false;
  readHighNext_ = false;
  writeHighNext_ = false;
}

void IntervalTimer::WriteData(std::uint8_t value) {
  switch (access_) {
    case Access::LowOnly: reload_ = value; return;
    case Access::HighOnly: reload_ = static_cast<std::uint16_t>(value << 8); return;
    case Access::LowThenHigh:
      if (!writeHighNext_) {
        reloadLow_ = value;
      } else {
        reload_ = static_cast<std::uint16_t>((value << 8) | reloadLow_);
      }
      writeHighNext_ = !writeHighNext_;
      return;
    case Access::Latch: return;
  }
}

std::uint8_t IntervalTimer::ReadData() {
  const std::uint16_t count = latched_ ? latchedCount_ : LiveCount();
  const bool lastByte = access_ != Access::LowThenHigh || readHighNext_;
  const std::uint8_t byte = NextByte(count);
  if (lastByte) latched_ = false;
  return byte;
}

std::uint8_t IntervalTimer::NextByte(std::uint16_t count) {
  const auto low = static_cast<std::uint8_t>(count & 0xFF);
  const auto high = static_cast<std::uint8_t>(count >> 8);
  switch (access_) {
    case Access::LowOnly: return low;
    case Access::HighOnly: return high;
    case Access::LowThenHigh:
    case Access::Latch: break;
  }
  const bool highNext = readHighNext_;
  readHighNext_ = !readHighNext_;
  return highNext ? high : low;
}

std::uint16_t IntervalTimer::LiveCount() const {
  // The count falls from the reload value once per input cycle (mode 3: twice as fast, twice
  // per period); it is in step with the BIOS tick, which is what channel 0 drives.
  const std::int64_t cycles = CyclesSinceMidnight(clock_);
  const std::int64_t reload = Reload();
  const std::int64_t step = mode_ == 3 ? 2 * cycles : cycles;
  return static_cast<std::uint16_t>((reload - step % reload) % 65'536);
}

}  // namespace platform
