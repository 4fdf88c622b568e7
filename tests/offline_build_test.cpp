// The terminal programs need no network: a release build made as `make` makes it, with npm's
// registry a closed port and Boost out of reach, builds, and the qorvapp it built starts the
// form in a terminal and leaves it at Escape.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/e2e/pty_terminal.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(OfflineBuild, BuildsAndStartsTheFormWithTheRegistryUnreachable) {
  const test_support::ScratchFolder scratch;
  const fs::path build = scratch.path() / "build";
  const fs::path log = scratch.path() / "build.log";
  const std::string command = "bash '" QORV_SOURCE_ROOT "/tests/scripts/offline_build.sh' '" QORV_SOURCE_ROOT
                              "' '" +
                              build.string() + "' >'" + log.string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << scratch.Read("build.log");

  const fs::path kit = scratch.path() / "kit";
  fs::copy(QORV_SOURCE_ROOT "/kit", kit);
  e2e::LaunchOptions options;
  options.argv = {(build / "bin" / "qorvapp").string()};
  options.workingDirectory = kit.string();
  options.setEnvironment = {{"TERM", "xterm-256color"}};
  std::string error;
  const auto terminal = e2e::PtyTerminal::Launch(options, error);
  ASSERT_NE(terminal, nullptr) << error;
  ASSERT_TRUE(terminal->WaitFor([](const e2e::EmulatedTerminal& screen) {
    return screen.cursorRow() == 25 && screen.cursorColumn() == 79;
  })) << terminal->screen().Text();
  terminal->Send("\r");
  ASSERT_TRUE(terminal->WaitForText(18, "apply as artist")) << terminal->screen().Text();
  terminal->Send("\x1b");
  const std::optional<e2e::ExitStatus> status = terminal->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited && status->code == 0);
}

}  // namespace
