#include "platform/host/display/display_host.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

namespace platform::display {
namespace {

// A frame due at the retrace is shown at the retrace, not up to the kernel's default 50 us later.
TEST(DisplayHost, ItsTimedWaitsEndOnTime) {
  Machine machine;
  const DisplayHost host(machine, nullptr, GraphicsDisplay{});
  EXPECT_EQ(prctl(PR_GET_TIMERSLACK), 1);
}

}  // namespace
}  // namespace platform::display
