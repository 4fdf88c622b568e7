// The VGA input status register (port 3DAh) of a 70 Hz mode-13h display: bit 3 is set while the
// beam is in its vertical retrace. The beam's timing is read off the host's monotonic clock.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/clock.h"

namespace platform {

inline constexpr std::uint8_t kVerticalRetraceBit = 0x08;
// 70 frames a second; of each frame's 449 lines, the 49 outside the 400 shown count as retrace.
inline constexpr Nanoseconds kRetracePeriod{1'000'000'000 / 70};
inline constexpr Nanoseconds kRetraceLength = kRetracePeriod * 49 / 449;

// The status byte at monotonic time `now`.
std::uint8_t InputStatus(Nanoseconds now);
// When the next retrace begins, after `now`.
Nanoseconds NextRetraceStart(Nanoseconds now);

}  // namespace platform
