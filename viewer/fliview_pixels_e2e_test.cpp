// fliview in real terminals that show pixels, each on a virtual X server of the test's own:
// xterm started as a VT340 and mlterm draw sixel images, kitty its graphics protocol. The
// terminal window's pixels are compared with the file's frame as ffmpeg decodes it, at the
// start and after a stop and continue; during the stop and after the end the picture must be
// gone and the shell's own screen back. A terminal that is not installed or does not start is a
// skip that says so.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"
#include "tests/support/window/virtual_display.h"
#include "tools/fliwriter/fli_writer.h"

extern char** environ;

namespace viewer {
namespace {

using namespace std::chrono_literals;
using platform::window::Screenshot;
using platform::window::VirtualDisplay;
using platform::window::WindowGeometry;

constexpr auto kPatience = 30s;
constexpr auto kLookEvery = 100ms;
constexpr std::uint32_t kBorder = 0xFF00FF;  // DAC 63,0,63: no other colour of the still is near it

// A still of all 254 other colours, changing every pixel, in a frame of four pixels of kBorder:
// half blocks or a shifted or wrongly scaled picture are far from it.
fliwriter::Image Still() {
  fliwriter::Image image;
  for (int i = 0; i < 255; ++i) {
    image.palette[i] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(32 + i % 32),
                        static_cast<std::uint8_t>(i * 5 % 64)};
  }
  image.palette[255] = {63, 0, 63};
  for (int y = 0; y < fliwriter::kHeight; ++y) {
    for (int x = 0; x < fliwriter::kWidth; ++x) {
      const bool border = x < 4 || y < 4 || x >= fliwriter::kWidth - 4 || y >= fliwriter::kHeight - 4;
      image.pixels[y * fliwriter::kWidth + x] =
          static_cast<std::uint8_t>(border ? 255 : (x + 3 * y) % 254 + 1);
    }
  }
  return image;
}

// The first frame as ffmpeg's own FLIC decoder has it, 320x200 RGB.
std::vector<std::uint8_t> DecodeWithFfmpeg(const std::string& path) {
  const std::string command =
      "ffmpeg -v error -i '" + path + "' -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null";
  std::vector<std::uint8_t> rgb;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return rgb;
  std::uint8_t buffer[65536];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    rgb.insert(rgb.end(), buffer, buffer + got);
  pclose(pipe);
  return rgb;
}

// Each channel within 10 of kBorder's: sixel's percentages round a little.
bool NearBorder(std::uint32_t pixel) {
  for (const int shift : {16, 8, 0}) {
    if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(kBorder >> shift & 0xFF)) > 10)
      return false;
  }
  return true;
}

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
};

// Where the picture is in the screenshot: the box of its border's colour.
std::optional<Box> FindPicture(const Screenshot& shot) {
  int left = shot.width, top = shot.height, right = -1, bottom = -1;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (!NearBorder(shot.At(x, y))) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  return Box{left, top, right - left + 1, bottom - top + 1};
}

// The mean difference per colour channel (0..255) between the box and the frame scaled to it,
// each screen pixel the frame's pixel under its centre.
double MeanError(const Screenshot& shot, const Box& box, const std::vector<std::uint8_t>& frame) {
  double sum = 0;
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      const int sx = (2 * x + 1) * fliwriter::kWidth / (2 * box.width);
      const int sy = (2 * y + 1) * fliwriter::kHeight / (2 * box.height);
      const std::uint8_t* expected = frame.data() + 3 * (sy * fliwriter::kWidth + sx);
      const std::uint32_t shown = shot.At(box.left + x, box.top + y);
      sum += std::abs(static_cast<int>(shown >> 16 & 0xFF) - expected[0]) +
             std::abs(static_cast<int>(shown >> 8 & 0xFF) - expected[1]) +
             std::abs(static_cast<int>(shown & 0xFF) - expected[2]);
    }
  }
  return sum / (3.0 * box.width * box.height);
}

struct TerminalCase {
  const char* name;
  const char* program;
  // The terminal's command line, 80x25 cells, titled `title`, running `script` with bash.
  std::vector<std::string> (*arguments)(const std::string& title, const std::string& script);
};

// For the test's name in listings, in place of the case's bytes.
void PrintTo(const TerminalCase& terminal, std::ostream* out) { *out << terminal.name; }

const TerminalCase kTerminals[] = {
    {"xterm_vt340", "xterm",
     [](const std::string& title, const std::string& script) {
       return std::vector<std::string>{
           "xterm", "-ti", "vt340", "-geometry", "80x25", "-fa", "DejaVu Sans Mono", "-fs", "10",
           "-T",    title, "-e",    "/bin/bash", "-c",    script};
     }},
    {"mlterm", "mlterm",
     [](const std::string& title, const std::string& script) {
       return std::vector<std::string>{"mlterm", "-g",        "80x25", "--title", title,
                                       "-e",     "/bin/bash", "-c",    script};
     }},
    {"kitty", "kitty",
     [](const std::string& title, const std::string& script) {
       return std::vector<std::string>{"kitty",
                                       "--config",
                                       "NONE",
                                       "-o",
                                       "font_size=10",
                                       "-o",
                                       "initial_window_width=80c",
                                       "-o",
                                       "initial_window_height=25c",
                                       "-o",
                                       "remember_window_size=no",
                                       "-T",
                                       title,
                                       "/bin/bash",
                                       "-c",
                                       script};
     }},
};

bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

class PixelsEndToEnd : public testing::TestWithParam<TerminalCase> {
 protected:
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

  // The terminal on the test's display running fliview on the still; false when it cannot start.
  bool Start(const std::string& script) {
    std::vector<std::string> arguments = GetParam().arguments(kTitle, script);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment{"DISPLAY=" + display_->name(), "PATH=/usr/bin:/bin",
                                         "HOME=" + folder_.path().string(), "LANG=C.UTF-8"};
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, folder_.PathOf("terminal.log").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int failed = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) pid_ = -1;
    return failed == 0;
  }

  // The terminal's window; none when it ended first (`ended_` says how) or never showed one.
  std::optional<WindowGeometry> AwaitWindow() {
    for (auto waited = 0ms; waited < kPatience; waited += kLookEvery) {
      if (auto window = platform::window::FindWindow(display_->name(), kTitle)) return window;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        ended_ = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                     : "ended with status " + std::to_string(WEXITSTATUS(status));
        return std::nullopt;
      }
      std::this_thread::sleep_for(kLookEvery);
    }
    ended_ = "showed no window in " + std::to_string(kPatience.count()) + " s";
    return std::nullopt;
  }

  std::optional<Screenshot> Shot(const WindowGeometry& window) const {
    return platform::window::Grab(display_->name(), window.x, window.y, window.width, window.height);
  }

  void SendKey(const std::string& key) const {
    const std::string display = "DISPLAY='" + display_->name() + "' ";
    ASSERT_EQ(std::system((display + "xdotool search --onlyvisible --name '^" + std::string(kTitle) +
                           "$' windowfocus --sync")
                              .c_str()),
              0);
    ASSERT_EQ(std::system((display + "xdotool key " + key).c_str()), 0);
  }

  std::string Log() const {
    std::ifstream in(folder_.PathOf("terminal.log"));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static constexpr const char* kTitle = "qorv pixels test";
  std::optional<VirtualDisplay> display_ = VirtualDisplay::Start();
  test_support::ScratchFolder folder_;
  pid_t pid_ = -1;
  std::string ended_;
};

// Until the picture shows as the frame: its box and mean error, the last seen when it never does.
struct Shown {
  std::optional<Box> box;
  double error = 255;
};

Shown AwaitPicture(const std::function<std::optional<Screenshot>()>& shoot,
                   const std::vector<std::uint8_t>& frame) {
  Shown shown;
  for (auto waited = 0ms; waited < kPatience; waited += kLookEvery) {
    const std::optional<Screenshot> shot = shoot();
    if (shot) shown.box = FindPicture(*shot);
    if (shown.box) shown.error = MeanError(*shot, *shown.box, frame);
    if (shown.error <= 4) break;
    std::this_thread::sleep_for(kLookEvery);
  }
  return shown;
}

// Until the picture is gone and the top left of the window holds text (more than one colour).
bool AwaitShellScreen(const std::function<std::optional<Screenshot>()>& shoot) {
  for (auto waited = 0ms; waited < kPatience; waited += kLookEvery) {
    const std::optional<Screenshot> shot = shoot();
    if (shot && !FindPicture(*shot)) {
      std::set<std::uint32_t> colours;
      for (int y = 0; y < std::min(shot->height, 60); ++y) {
        for (int x = 0; x < std::min(shot->width, 200); ++x) colours.insert(shot->At(x, y));
      }
      if (colours.size() > 1) return true;
    }
    std::this_thread::sleep_for(kLookEvery);
  }
  return false;
}

std::string AwaitFile(const std::string& path) {
  for (auto waited = 0ms; waited < kPatience && !std::filesystem::exists(path); waited += kLookEvery) {
    std::this_thread::sleep_for(kLookEvery);
  }
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// fliview as a job of bash: stopped by SIGTSTP (bash's fg then returns), continued by the
// second fg once the test types Enter, ended by q.
TEST_P(PixelsEndToEnd, TheFrameInRealPixelsAtFourByThreeAfterAStopAndTheShellsScreenAtTheEnd) {
  const TerminalCase& terminal = GetParam();
  if (!display_) GTEST_SKIP() << "Xvfb is not installed";
  if (!Installed(terminal.program)) GTEST_SKIP() << terminal.program << " is not installed";
  const fliwriter::Image still = Still();
  const std::string file = folder_.PathOf("still.fli");
  ASSERT_TRUE(fliwriter::WriteFile(file, fliwriter::EncodeAnimation(std::span(&still, 1), 5)));
  const std::vector<std::uint8_t> frame = DecodeWithFfmpeg(file);
  ASSERT_EQ(frame.size(), 3u * fliwriter::kPixels) << "ffmpeg does not decode the still";

  const std::string script = "cd '" + folder_.path().string() +
                             "' && unset DISPLAY && echo 'before fliview' && set -m && { '" + FLIVIEW_BINARY +
                             "' still.fli 2>fliview.err & echo $! >pid; fg; echo >stopped; read line; fg; "
                             "echo \"$?\" >status; }; exec sleep 3600";
  if (!Start(script)) GTEST_SKIP() << terminal.program << " does not start";
  const std::optional<WindowGeometry> window = AwaitWindow();
  if (!window) GTEST_SKIP() << terminal.program << " does not start on Xvfb: " << ended_ << "\n" << Log();
  const auto shoot = [&] { return Shot(*window); };

  const Shown shown = AwaitPicture(shoot, frame);
  ASSERT_TRUE(shown.box.has_value()) << "no picture in the " << window->width << "x" << window->height
                                     << " window";
  const Box& box = *shown.box;
  EXPECT_LE(shown.error, 4) << "mean error per channel of the " << box.width << "x" << box.height
                            << " picture";
  EXPECT_LE(std::abs(box.width * 3 - box.height * 4), 4) << box.width << "x" << box.height;
  // The largest 4:3 size: it takes the window's height or width but for a row or the borders.
  EXPECT_GE(std::max(box.width * 1.0 / window->width, box.height * 1.0 / window->height), 0.85)
      << box.width << "x" << box.height << " in " << window->width << "x" << window->height;
  EXPECT_LT(box.left, 24);
  EXPECT_LT(box.top, 24);

  const int fliview = std::atoi(AwaitFile(folder_.PathOf("pid")).c_str());
  ASSERT_GT(fliview, 0);
  ASSERT_EQ(kill(fliview, SIGTSTP), 0);
  AwaitFile(folder_.PathOf("stopped"));
  EXPECT_TRUE(AwaitShellScreen(shoot)) << "the stop leaves the picture on the screen";
  SendKey("Return");
  const Shown again = AwaitPicture(shoot, frame);
  EXPECT_LE(again.error, 4) << "the picture is not drawn whole after the stop";

  SendKey("q");
  EXPECT_EQ(AwaitFile(folder_.PathOf("status")), "0\n");
  EXPECT_EQ(AwaitFile(folder_.PathOf("fliview.err")), "");
  EXPECT_TRUE(AwaitShellScreen(shoot)) << "the picture stays after the end, or no text of the shell";
}

INSTANTIATE_TEST_SUITE_P(Terminals, PixelsEndToEnd, testing::ValuesIn(kTerminals),
                         [](const testing::TestParamInfo<TerminalCase>& param) { return param.param.name; });

}  // namespace
}  // namespace viewer
