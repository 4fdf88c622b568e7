/*
 * Reads real time from the system's steady and wall clocks, and derives a simulated time of day
 * from a starting time plus the time advanced by hand.
 */
#include "platform/clock.h"

#include <ctime>

namespace platform {
namespace {
constexpr Nanoseconds kDay = std::chrono::hours(24);
}

Nanoseconds RealClock::Monotonic() const {
  return std::chrono::duration_cast<Nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

Nanoseconds RealClock::SinceLocalMidnight() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  const auto seconds = std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min) +
                       std::chrono::seconds(local.tm_sec);
  return std::chrono::duration_cast<Nanoseconds>(seconds) + Nanoseconds(now.tv_nsec);
}

// The remainder wraps past midnight: 12 h at the start plus 13 h advanced is 25 h, read as 1 h.
Nanoseconds SimulatedClock::SinceLocalMidnight() const { return (timeOfDay_ + monotonic_) % kDay; }

}  // namespace platform
