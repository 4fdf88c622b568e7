// Time as an input: the machine's timer and the programs' waits read a clock that the host
// supplies, the real one or a simulated one that tests move by hand.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

using Nanoseconds = std::chrono::nanoseconds;

class Clock {
 public:
  virtual ~Clock() = default;
  // Steady time since an arbitrary start.
  virtual Nanoseconds Monotonic() const = 0;
  // Local time of day, 0 at midnight; it jumps back to 0 when midnight passes.
  virtual Nanoseconds SinceLocalMidnight() const = 0;
};

class RealClock final : public Clock {
 public:
  Nanoseconds Monotonic() const override;
  Nanoseconds SinceLocalMidnight() const override;
};

class SimulatedClock final : public Clock {
 public:
  explicit SimulatedClock(Nanoseconds timeOfDay = std::chrono::hours(12)) : timeOfDay_(timeOfDay) {}
  Nanoseconds Monotonic() const override { return monotonic_; }
  Nanoseconds SinceLocalMidnight() const override;
  void Advance(Nanoseconds step) { monotonic_ += step; }

 private:
  Nanoseconds monotonic_{0};
  Nanoseconds timeOfDay_;
};

}  // namespace platform
