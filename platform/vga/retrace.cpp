/*
 * Derives the retrace from the time's remainder by the period alone; each period opens with its
 * retrace.
 */
#include "platform/vga/retrace.h"

namespace platform {

std::uint8_t InputStatus(Nanoseconds now) {
  const Nanoseconds phase = now % kRetracePeriod;
  return phase >= Nanoseconds{0} && phase < kRetraceLength ? kVerticalRetraceBit : 0;
}

Nanoseconds NextRetraceStart(Nanoseconds now) { return now - now % kRetracePeriod + kRetracePeriod; }

}  // namespace platform
