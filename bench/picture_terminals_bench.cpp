// fliview playing a.fli in real terminals that show pixels, each on a virtual X server of its
// own at 80x25 cells: xterm as a VT340 (sixel) and kitty (its graphics protocol). Between the
// terminal and fliview sits a relay, this program again with --relay: it starts fliview on a
// pseudo-terminal of its own and copies the bytes both ways, writing each to the real terminal
// whole before it reads more, so a terminal that draws slower than fliview sends holds fliview
// back as it would without the relay. The relay notes every picture the terminal took (a sixel
// image or a kitty transmission) with its time and size. Measured over one loop of the file:
// the pictures taken per second against the file's rate of frames that change something (a
// frame that changes nothing sends nothing), and in one-second windows, with min, median and
// max, the pictures per second, the bytes per picture and fliview's share of one processor.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/corpus_animation.h"
#include "bench/process_meter.h"
#include "tests/support/window/virtual_display.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = 30s;
constexpr auto kLook = 100ms;
constexpr const char* kTitle = "qorv pictures bench";

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

// How many pictures start in `bytes`, `carry` holding the end of the bytes before.
int CountPictures(std::string& carry, std::string_view bytes) {
  std::string text = carry;
  text += bytes;
  int count = 0;
  for (const std::string_view start : {std::string_view("\x1bP"), std::string_view("\x1b_Ga=T")}) {
    for (auto at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
      if (at + start.size() > carry.size()) ++count;  // not counted with the bytes before
    }
  }
  carry = text.substr(text.size() - std::min<std::size_t>(text.size(), 5));
  return count;
}

// The relay: fliview on a pseudo-terminal of the real terminal's size; each picture appended to
// FOLDER/pictures as "nanoseconds bytes-so-far".
int Relay(const std::filesystem::path& folder, char** command) {
  winsize size{};
  ioctl(STDIN_FILENO, TIOCGWINSZ, &size);
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios raw = saved;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    unsetenv("DISPLAY");  // the terminal's picture, not a window
    unsetenv("WAYLAND_DISPLAY");
    execv(command[0], command);
    _exit(127);
  }
  std::ofstream(folder / "fliview.pid") << child << "\n";
  std::ofstream pictures(folder / "pictures");
  std::string carry;
  std::size_t bytes = 0;
  char buffer[65536];
  for (;;) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {master, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) {
      const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
      if (got > 0) WriteAll(master, std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t got = read(master, buffer, sizeof buffer);
      if (got <= 0) break;  // fliview has ended
      const std::string_view out(buffer, static_cast<std::size_t>(got));
      const int count = CountPictures(carry, out);
      if (!WriteAll(STDOUT_FILENO, out)) break;
      bytes += out.size();
      const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch());
      for (int i = 0; i < count; ++i) pictures << now.count() << " " << bytes << "\n";
      pictures.flush();
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  std::ofstream(folder / "status") << (WIFEXITED(status) ? WEXITSTATUS(status) : 128) << "\n";
  return 0;
}

struct Picture {
  long long nanoseconds = 0;
  double bytes = 0;
};

std::vector<Picture> ReadPictures(const std::filesystem::path& file) {
  std::vector<Picture> pictures;
  std::ifstream in(file);
  for (Picture picture; in >> picture.nanoseconds >> picture.bytes;) pictures.push_back(picture);
  return pictures;
}

template <typename Ready>
bool AwaitFor(Ready ready) {
  for (auto waited = 0ms; waited < kPatience; waited += kLook) {
    if (ready()) return true;
    std::this_thread::sleep_for(kLook);
  }
  return false;
}

struct TerminalRun {
  const char* name;
  std::vector<std::string> argv;  // the relay's command line follows
};

// What one loop of the file sends a terminal: its changing frames, over its length.
struct FileRate {
  int windows = 0;  // one-second windows to a loop
  double changingPerSecond = 0;
};

void Measure(const TerminalRun& terminal, const FileRate& file, const std::filesystem::path& self,
             const std::filesystem::path& folder) {
  const std::optional<platform::window::VirtualDisplay> display = platform::window::VirtualDisplay::Start();
  if (!display) {
    std::printf("%s: skipped (Xvfb does not start)\n", terminal.name);
    return;
  }
  std::filesystem::remove(folder / "pictures");
  std::filesystem::remove(folder / "status");
  std::vector<std::string> arguments = terminal.argv;
  for (const std::string& part : {self.string(), std::string("--relay"), folder.string(),
                                  std::string(FLIVIEW_BINARY), (folder / "a.fli").string()}) {
    arguments.push_back(part);
  }
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment{"DISPLAY=" + display->name(), "PATH=/usr/bin:/bin",
                                       "HOME=" + folder.string(), "LANG=C.UTF-8"};
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int fliview = 0;
  const bool playing = started && AwaitFor([&] {
                         std::ifstream in(folder / "fliview.pid");
                         return in >> fliview && ReadPictures(folder / "pictures").size() >= 3;
                       });
  if (!playing) {
    std::printf("%s: skipped (%s)\n", terminal.name,
                started ? "no picture within 30 s" : "it does not start");
    if (started) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    return;
  }
  std::vector<double> rates, sizes, processor;
  std::size_t seen = ReadPictures(folder / "pictures").size();
  double bytesSeen = ReadPictures(folder / "pictures").back().bytes;
  const std::size_t first = seen;
  const auto begin = Clock::now();
  for (int window = 0; window < file.windows; ++window) {
    const bench::ProcessSample before = bench::SampleProcess(fliview);
    const auto start = Clock::now();
    std::this_thread::sleep_for(1s);
    const bench::ProcessSample after = bench::SampleProcess(fliview);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const std::vector<Picture> pictures = ReadPictures(folder / "pictures");
    const double count = static_cast<double>(pictures.size() - seen);
    rates.push_back(count / wall);
    if (count > 0) sizes.push_back((pictures.back().bytes - bytesSeen) / count);
    processor.push_back(100.0 * (after.processorSeconds - before.processorSeconds) / wall);
    seen = pictures.size();
    bytesSeen = pictures.back().bytes;
  }
  const double overall =
      static_cast<double>(seen - first) / std::chrono::duration<double>(Clock::now() - begin).count();
  const std::string key = "DISPLAY='" + display->name() + "' xdotool search --onlyvisible --name '^" +
                          kTitle + "$' windowfocus --sync key q >/dev/null 2>&1";
  if (std::system(key.c_str()) != 0) std::printf("%s: xdotool could not type q\n", terminal.name);
  AwaitFor([&] { return std::filesystem::exists(folder / "status"); });
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  std::printf("a.fli in %s at 80x25, one loop in %d one-second windows (min/median/max):\n", terminal.name,
              file.windows);
  std::printf(
      "  pictures taken per second  %.2f over the loop, %.1f %% of the file's %.2f changing frames a second "
      "(target: 95 %% or more)\n",
      overall, 100.0 * overall / file.changingPerSecond, file.changingPerSecond);
  std::printf("  in each second             %s\n", bench::Spread(rates, 2).c_str());
  std::printf("  bytes per picture          %s\n", bench::Spread(sizes, 0).c_str());
  std::printf("  fliview, %% of a processor  %s\n", bench::Spread(processor, 2).c_str());
}

bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string_view(argv[1]) == "--relay") return Relay(argv[2], argv + 3);
  const std::filesystem::path corpus =
      std::filesystem::path(QORV_SOURCE_ROOT) / ".." / "shared" / "corpus" / "a.fli";
  if (!std::filesystem::exists(corpus)) {
    std::puts("picture_terminals_bench: skipped (needs ../shared/corpus/a.fli)");
    return 0;
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("picture_terminals_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::copy(corpus, folder / "a.fli");
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  const bench::Animation animation = bench::DecodeAnimation(corpus.string());
  const double loopSeconds = animation.secondsPerFrame * static_cast<double>(animation.frames.size() - 1);
  const FileRate file{static_cast<int>(loopSeconds + 0.5),
                      bench::ChangingFramesPerLoop(animation) / loopSeconds};
  const TerminalRun terminals[] = {
      {"xterm -ti vt340",
       {"xterm", "-ti", "vt340", "-geometry", "80x25", "-fa", "DejaVu Sans Mono", "-fs", "10", "-T", kTitle,
        "-e"}},
      {"kitty",
       {"kitty", "--config", "NONE", "-o", "font_size=10", "-o", "initial_window_width=80c", "-o",
        "initial_window_height=25c", "-o", "remember_window_size=no", "-T", kTitle}},
  };
  for (const TerminalRun& terminal : terminals) {
    if (Installed(terminal.argv[0].c_str())) {
      Measure(terminal, file, self, folder);
    } else {
      std::printf("%s: skipped (not installed)\n", terminal.name);
    }
  }
  std::filesystem::remove_all(folder);
  return 0;
}
