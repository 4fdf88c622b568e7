/*
 * Checks the edges of the retrace, which includes its first nanosecond but not the one at
 * kRetraceLength, and that the next start is strictly later than the time given.
 */
#include "platform/vga/retrace.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Retrace, ComesSeventyTimesASecondForItsShareOfTheFrame) {
  struct Case {
    Nanoseconds at;
    bool inRetrace;
  };
  const Case cases[] = {
      {Nanoseconds{0}, true},      {kRetraceLength - Nanoseconds{1}, true},
      {kRetraceLength, false},     {kRetracePeriod - Nanoseconds{1}, false},
      {kRetracePeriod * 69, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((InputStatus(c.at) & kVerticalRetraceBit) != 0, c.inRetrace) << c.at.count();
  }
}

TEST(Retrace, TheNextStartLiesAheadEvenInsideARetrace) {
  // Time 0 is itself a retrace start; its remainder is 0, so a full period is added.
  EXPECT_EQ(NextRetraceStart(Nanoseconds{0}), kRetracePeriod);
  EXPECT_EQ(NextRetraceStart(kRetracePeriod - Nanoseconds{1}), kRetracePeriod);
  EXPECT_EQ(NextRetraceStart(kRetracePeriod * 3 + Nanoseconds{5}), kRetracePeriod * 4);
}

}  // namespace
}  // namespace platform
