// Channel 0 of the 8253/8254 programmable interval timer (mode port 43h, data port 40h) and the
// BIOS tick count of interrupt 1Ah, both read off the host's clock. The timer's input runs at
// 1,193,182 Hz; the BIOS counts one tick each time channel 0 falls through its 65,536 counts,
// about 18.2 times a second, and starts again from 0 at midnight.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace platform {

inline constexpr std::int64_t kTimerInputHz = 1'193'182;
inline constexpr std::int64_t kCyclesPerTick = 65'536;

// Timer input cycles since local midnight.
std::int64_t CyclesSinceMidnight(const Clock& clock);
// The first moment since local midnight at which CyclesSinceMidnight reaches `cycle` (>= 0).
Nanoseconds SinceMidnightAtCycle(std::int64_t cycle);
// Interrupt 1Ah function 00h: BIOS ticks since local midnight.
std::uint32_t BiosTickCount(const Clock& clock);

class IntervalTimer {
 public:
  // The BIOS leaves channel 0 in mode 3 (square wave) with the reload value 0 (65,536).
  explicit IntervalTimer(const Clock& clock) : clock_(clock) {}

  void WriteControl(std::uint8_t value);  // port 43h
  void WriteData(std::uint8_t value);     // port 40h
  std::uint8_t ReadData();                // port 40h

  std::uint8_t mode() const { return mode_; }

 private:
  enum class Access : std::uint8_t { Latch = 0, LowOnly = 1, HighOnly = 2, LowThenHigh = 3 };

  std::uint16_t LiveCount() const;
  std::uint8_t NextByte(std::uint16_t count);
  std::uint32_t Reload() const { return reload_ == 0 ? 65'536u : reload_; }

  const Clock& clock_;
  std::uint8_t mode_ = 3;
  Access access_ = Access::LowThenHigh;
  std::uint16_t reload_ = 0;
  bool latched_ = false;
  std::uint16_t latchedCount_ = 0;
  bool readHighNext_ = false;   // the read flip-flop of the low-then-high access
  bool writeHighNext_ = false;  // the write flip-flop
  std::uint8_t reloadLow_ = 0;
};

}  // namespace platform
