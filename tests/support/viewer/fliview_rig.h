// What fliview's end-to-end tests share: the real binary started in a pseudo-terminal read by
// libvterm, in a fresh copy of the kit's animations, and the intro's last frame as the decoder
// leaves it, to compare with what the display shows.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/scripted/scripted_host.h"
#include "tests/support/e2e/pty_terminal.h"
#include "tests/support/scratch_folder.h"
#include "viewer/playback.h"

namespace viewer::testing {

struct VgaPicture {
  std::array<std::uint8_t, platform::kPictureBytes> pixels{};
  std::array<platform::DacColor, 256> dac{};
};

inline VgaPicture IntroLastFrame(const std::string& path) {
  platform::Machine machine;
  machine.vga.SetGraphicsAvailable(true);
  machine.vga.SetMode(platform::kGraphicsMode);
  platform::ScriptedHost host(machine);
  platform::dos::FileServices files;
  Engine engine(machine, host, files);
  EXPECT_EQ(PlayOnce(engine, path), FliOk);
  return {machine.vga.picture(), machine.vga.dac.colors()};
}

class FliviewRun : public ::testing::Test {
 protected:
  explicit FliviewRun(std::vector<std::string> animations) {
    for (const std::string& name : animations) {
      std::filesystem::copy(std::filesystem::path(QORV_SOURCE_ROOT) / "kit" / name, folder_.path() / name);
    }
  }
  // The program ends before its folder and a display of the test go.
  void TearDown() override { terminal_.reset(); }

  // fliview in the kit folder on a terminal of type `term`, with no COMSPEC and no Wayland. The
  // environment is set before it is unset: a name the test sets must not be unset too.
  e2e::LaunchOptions Options(const std::string& term) const {
    e2e::LaunchOptions options;
    options.argv = {FLIVIEW_BINARY};
    options.workingDirectory = folder_.path().string();
    options.setEnvironment = {{"TERM", term}};
    options.unsetEnvironment = {"WAYLAND_DISPLAY", "COMSPEC"};
    return options;
  }
  void Launch(const e2e::LaunchOptions& options) {
    std::string error;
    terminal_ = e2e::PtyTerminal::Launch(options, error);
    ASSERT_NE(terminal_, nullptr) << error;
  }

  std::string Text() const { return terminal_->screen().Text(); }
  bool Shows(std::string_view text) const { return Text().find(text) != std::string::npos; }

  test_support::ScratchFolder folder_;
  std::unique_ptr<e2e::PtyTerminal> terminal_;
};

}  // namespace viewer::testing
