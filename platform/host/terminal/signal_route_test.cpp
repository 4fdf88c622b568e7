#include "platform/host/terminal/signal_route.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

namespace platform::terminal {
namespace {

// A redirected standard output whose reader has gone (qorvapp | head) must fail the write,
// not kill the program with the terminal still raw.
TEST(SignalRoute, AWriteToAPipeWithoutAReaderFailsWhileTheRouteIsInstalled) {
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGPIPE, nullptr, &before), 0);
  int wakeFd = -1;
  std::string error;
  ASSERT_TRUE(InstallSignalRoute(-1, termios{}, wakeFd, error)) << error;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  close(pipeFds[0]);
  errno = 0;
  EXPECT_EQ(write(pipeFds[1], "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
  close(pipeFds[1]);
  RemoveSignalRoute();
  struct sigaction after {};
  ASSERT_EQ(sigaction(SIGPIPE, nullptr, &after), 0);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace platform::terminal
