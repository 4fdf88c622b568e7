// How soon fliview's window is there, on a virtual X server: from the start of the process until
// the server maps the window and until the window shows the intro's first frame, and the peak
// memory of fliview and every process it starts (GNU time), each run in turn with a minimal SDL
// program that maps a window and fills it once (the reference). Then `fliview FILE...`: a key
// typed in the window until it shows the next file's first frame. The intro and the files are
// one-frame animations of one colour each, so the picture tells which one is shown.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "bench/process_meter.h"
#include "tests/support/e2e/pty_terminal.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/window/virtual_display.h"
#include "tools/fliwriter/fli_writer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kStarts = 15;
constexpr int kFileKeys = 40;
constexpr unsigned long kWhite = 0xFFFFFF;
constexpr unsigned long kRed = 0xFF0000;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One frame of one colour; the speed (500 units, about 7 s) keeps the next frame away.
bool WriteOneColour(const std::filesystem::path& path, fliwriter::Color colour) {
  fliwriter::Image image;
  image.pixels.fill(1);
  image.palette[1] = colour;
  const fliwriter::Image frames[] = {image};
  return fliwriter::WriteFile(path.string(), fliwriter::EncodeAnimation(frames, 500));
}

// The server's side of the runs: top-level windows as they are mapped, and what they show.
class Server {
 public:
  explicit Server(const std::string& name) : x_(XOpenDisplay(name.c_str())) {
    if (x_ == nullptr || !XDamageQueryExtension(x_, &damageEvent_, &damageError_)) return;
    XSelectInput(x_, DefaultRootWindow(x_), SubstructureNotifyMask);
    XSync(x_, False);
  }
  ~Server() {
    if (x_ != nullptr) XCloseDisplay(x_);
  }
  bool ok() const { return x_ != nullptr && damageEvent_ != 0; }
  Display* display() const { return x_; }

  // The first window mapped from now on that shows `colour` in its middle, and when it was
  // mapped; None if none does within `patience`. Every window mapped meanwhile is watched, as a
  // program may map a window of its own before the one it draws in.
  struct Mapped {
    Window window = None;
    Clock::time_point at;
  };
  Mapped AwaitShowing(unsigned long colour, std::chrono::milliseconds patience) {
    std::vector<Mapped> mapped;
    std::vector<Damage> damages;
    Mapped shown;
    XEvent event;
    const auto deadline = Clock::now() + patience;
    const auto mapOrDamage = [this](const XEvent& e) {
      return e.type == MapNotify || e.type == damageEvent_ + XDamageNotify;
    };
    while (shown.window == None && Await(Left(deadline), event, mapOrDamage)) {
      if (event.type == MapNotify) {
        mapped.push_back({event.xmap.window, Clock::now()});
        damages.push_back(XDamageCreate(x_, event.xmap.window, XDamageReportNonEmpty));
      } else {
        XDamageSubtract(x_, reinterpret_cast<const XDamageNotifyEvent&>(event).damage, None, None);
      }
      for (const Mapped& candidate : mapped) {
        if (Shows(candidate.window, colour)) shown = candidate;
      }
    }
    for (const Damage damage : damages) XDamageDestroy(x_, damage);
    return shown;
  }

  // Until the middle of `window` shows `colour`, within `patience`.
  bool AwaitColour(Window window, unsigned long colour, std::chrono::milliseconds patience) {
    const Damage damage = XDamageCreate(x_, window, XDamageReportNonEmpty);
    bool seen = Shows(window, colour);
    XEvent event;
    const auto deadline = Clock::now() + patience;
    const auto damaged = [this](const XEvent& e) { return e.type == damageEvent_ + XDamageNotify; };
    while (!seen && Await(Left(deadline), event, damaged)) {
      XDamageSubtract(x_, damage, None, None);
      seen = Shows(window, colour);
    }
    XDamageDestroy(x_, damage);
    return seen;
  }

  int PidOf(Window window) {
    const Atom property = XInternAtom(x_, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int pid = 0;
    if (XGetWindowProperty(x_, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && count == 1) {
      pid = static_cast<int>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) XFree(data);
    return pid;
  }

  void Type(Window window, KeySym key) {
    XSetInputFocus(x_, window, RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(x_, key);
    XTestFakeKeyEvent(x_, code, True, 0);
    XTestFakeKeyEvent(x_, code, False, 0);
    XFlush(x_);
  }

 private:
  bool Shows(Window window, unsigned long colour) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x_, window, &attributes) == 0 || attributes.map_state != IsViewable)
      return false;
    XImage* image =
        XGetImage(x_, window, attributes.width / 2, attributes.height / 2, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel == colour;
  }

  static std::chrono::milliseconds Left(Clock::time_point deadline) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  }

  // The next event that `match` takes, within `patience`; the others are passed over.
  template <class Match>
  bool Await(std::chrono::milliseconds patience, XEvent& event, Match match) {
    const auto deadline = Clock::now() + patience;
    for (;;) {
      while (XPending(x_) > 0) {
        XNextEvent(x_, &event);
        if (match(event)) return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left <= 0ms) return false;
      pollfd fd{ConnectionNumber(x_), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left.count()));
    }
  }

  Display* x_;
  int damageEvent_ = 0;
  int damageError_ = 0;
};

// `argv` in a terminal of its own, in `folder`, on the server `display`.
std::unique_ptr<e2e::PtyTerminal> Launch(const std::string& display, const std::filesystem::path& folder,
                                         std::vector<std::string> argv) {
  e2e::LaunchOptions options;
  options.argv = std::move(argv);
  options.setEnvironment = {{"DISPLAY", display}, {"TERM", "xterm"}};
  options.workingDirectory = folder.string();
  std::string error;
  return e2e::PtyTerminal::Launch(options, error);
}

struct Start {
  double mapped = 0;  // ms from the start of the process
  double shown = 0;
  double peakMegabytes = 0;
};

// `program` started under GNU time, until its window shows white; then ended with SIGTERM.
std::optional<Start> StartOnce(const std::string& display, const std::filesystem::path& folder,
                               std::vector<std::string> program) {
  Server server(display);
  if (!server.ok()) return std::nullopt;
  const std::string peakFile = (folder / "peak").string();
  std::vector<std::string> argv = {"/usr/bin/time", "-f", "%M", "-o", peakFile};
  argv.insert(argv.end(), program.begin(), program.end());
  const auto started = Clock::now();
  std::unique_ptr<e2e::PtyTerminal> terminal = Launch(display, folder, argv);
  if (!terminal) return std::nullopt;
  Start start;
  const Server::Mapped shown = server.AwaitShowing(kWhite, 10s);
  if (shown.window == None) return std::nullopt;
  start.mapped = std::chrono::duration<double, std::milli>(shown.at - started).count();
  const Window window = shown.window;
  start.shown = MillisecondsSince(started);
  if (const int pid = server.PidOf(window); pid > 0) kill(pid, SIGTERM);
  terminal->WaitExit();
  std::ifstream peak(peakFile);
  long kilobytes = 0;
  for (std::string line; std::getline(peak, line);) kilobytes = std::atol(line.c_str());
  start.peakMegabytes = static_cast<double>(kilobytes) / 1024;
  return start;
}

// `fliview FILE...` over white and red files in turn: a key in the window until it shows the
// next file's colour.
std::vector<double> KeyToNextFile(const std::string& display, const std::filesystem::path& folder) {
  std::vector<double> latencies;
  Server server(display);
  std::vector<std::string> argv = {FLIVIEW_BINARY};
  for (int i = 0; i <= kFileKeys; ++i) argv.push_back(i % 2 == 0 ? "white.fli" : "red.fli");
  std::unique_ptr<e2e::PtyTerminal> terminal = Launch(display, folder, argv);
  const Window window = terminal && server.ok() ? server.AwaitShowing(kWhite, 10s).window : None;
  if (window == None) return latencies;
  for (int key = 1; key <= kFileKeys; ++key) {
    // fliview back in its wait; each key at another point of the 70 Hz retrace, spread evenly
    // over it (steps of the golden ratio), as keys typed at any moment would fall.
    const double phase = std::fmod(key * 0.6180339887, 1.0);
    std::this_thread::sleep_for(20ms + std::chrono::microseconds(static_cast<long>(phase * 14'286)));
    const auto typed = Clock::now();
    server.Type(window, XK_space);
    if (!server.AwaitColour(window, key % 2 == 0 ? kWhite : kRed, 5s)) break;
    latencies.push_back(MillisecondsSince(typed));
  }
  server.Type(window, XK_space);
  terminal->WaitExit();
  return latencies;
}

void PrintStarts(const char* what, const std::vector<Start>& starts) {
  std::vector<double> mapped, shown, peak;
  for (const Start& start : starts) {
    mapped.push_back(start.mapped);
    shown.push_back(start.shown);
    peak.push_back(start.peakMegabytes);
  }
  std::printf("  %-22s mapped %s ms, first frame %s ms, peak memory %s MB\n", what,
              bench::Spread(mapped, 1).c_str(), bench::Spread(shown, 1).c_str(),
              bench::Spread(peak, 1).c_str());
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// A window that is gone before it is looked at is passed over, not the end of the run.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main() {
  XSetErrorHandler(IgnoreError);
  std::optional<platform::window::VirtualDisplay> display = platform::window::VirtualDisplay::Start();
  if (!display) {
    std::puts("window_start_bench: skipped (needs Xvfb)");
    return 0;
  }
  const test_support::ScratchFolder folder;
  if (!WriteOneColour(folder.path() / "play.dat", {63, 63, 63}) ||
      !WriteOneColour(folder.path() / "white.fli", {63, 63, 63}) ||
      !WriteOneColour(folder.path() / "red.fli", {63, 0, 0})) {
    std::puts("window_start_bench: cannot write the animations");
    return 1;
  }
  std::vector<Start> fliview, reference;
  for (int run = 0; run < kStarts; ++run) {
    // In turns, which goes first changing each round.
    for (int turn = 0; turn < 2; ++turn) {
      const bool ofFliview = (run + turn) % 2 == 0;
      std::optional<Start> start = ofFliview
                                       ? StartOnce(display->name(), folder.path(), {FLIVIEW_BINARY})
                                       : StartOnce(display->name(), folder.path(), {SDL_WINDOW_REFERENCE});
      if (!start) {
        std::printf("window_start_bench: %s showed no window\n", ofFliview ? "fliview" : "the reference");
        return 1;
      }
      (ofFliview ? fliview : reference).push_back(*start);
    }
  }
  std::printf("start of the process to its window on a virtual X server, %d starts each (min/median/max):\n",
              kStarts);
  PrintStarts("fliview", fliview);
  PrintStarts("reference (SDL window)", reference);
  std::vector<double> mapped, shown, peak;
  for (const Start& start : fliview) {
    mapped.push_back(start.mapped), shown.push_back(start.shown), peak.push_back(start.peakMegabytes);
  }
  std::printf("  figure: fliview's window mapped within 40 ms at the median: %.1f ms, %s\n", Median(mapped),
              Median(mapped) < 40 ? "reached" : "NOT reached");
  std::printf("  figure: fliview's first intro frame under 60 ms at the median: %.1f ms, %s\n", Median(shown),
              Median(shown) < 60 ? "reached" : "NOT reached");
  std::printf("  figure: peak memory of fliview and its children under 25 MB: %.1f MB at the most, %s\n",
              *std::max_element(peak.begin(), peak.end()),
              *std::max_element(peak.begin(), peak.end()) < 25 ? "reached" : "NOT reached");
  const std::vector<double> keys = KeyToNextFile(display->name(), folder.path());
  if (keys.size() != static_cast<std::size_t>(kFileKeys)) {
    std::printf("window_start_bench: fliview FILE... showed %zu of %d next files\n", keys.size(), kFileKeys);
    return 1;
  }
  std::printf("fliview FILE...: a key in the window to the next file's first frame, %d keys:\n", kFileKeys);
  std::printf(
      "  %s ms (the frame waits for the retrace, 0 to 14.3 ms); figure: under 6 ms at the median: %s\n",
      bench::Spread(keys, 2).c_str(), Median(keys) < 6 ? "reached" : "NOT reached");
  return 0;
}
