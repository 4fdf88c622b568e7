// How soon fliview's window is there, on a virtual X server: from the start of the process until
// the server maps the window and until the window shows the intro's first frame, and the peak
// memory of fliview and every process it starts (GNU time), each run in turn with a minimal SDL
// program that maps a window and fills it once (the reference). Then `fliview FILE...`: a key
// typed in the window until it shows the next file's first frame, each key in turn with one to
// the reference, which fills its window anew for each key, on a server of its own. The intro and
// the files are one-frame animations of one colour each, so the picture tells which one is shown.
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
#include "platform/vga/retrace.h"
#include "tests/support/e2e/pty_terminal.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/window/virtual_display.h"
#include "tools/fliwriter/fli_writer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kStarts = 15;
// The display's 70 Hz frame (14.29 ms, 1.56 ms of it the retrace) as fliview's adapter runs it,
// on the monotonic clock: a key at a random moment waits 0 ms in the retrace and up to the gap
// before the next one otherwise; half the keys wait less than the median.
constexpr Clock::duration kFrame = platform::kRetracePeriod;
constexpr Clock::duration kRetrace = platform::kRetraceLength;
constexpr double kRetraceGapMs = std::chrono::duration<double, std::milli>(kFrame - kRetrace).count();
constexpr double kRetraceWaitMedianMs =
    std::chrono::duration<double, std::milli>(kFrame / 2 - kRetrace).count();
constexpr int kFileKeys = 70;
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

  // Damage reports for `window` from now on, for AwaitColour.
  void Watch(Window window) {
    watched_ = XDamageCreate(x_, window, XDamageReportNonEmpty);
    XSync(x_, False);
  }

  // Forgets every change to the watched window reported so far: AwaitColour then waits for one
  // made after this.
  void Settle() {
    XDamageSubtract(x_, watched_, None, None);
    XSync(x_, False);
    XEvent event;
    while (XPending(x_) > 0) XNextEvent(x_, &event);
  }

  // When the server reported the change after which the middle of the watched `window` shows
  // `colour`; nothing if it does not within `patience`. The server reports a change once it
  // has drawn it, so that is when the picture is there; reading the pixel back only tells
  // which picture it is.
  std::optional<Clock::time_point> AwaitColour(Window window, unsigned long colour,
                                               std::chrono::milliseconds patience) {
    XEvent event;
    const auto deadline = Clock::now() + patience;
    const auto damaged = [this](const XEvent& e) { return e.type == damageEvent_ + XDamageNotify; };
    while (Await(Left(deadline), event, damaged)) {
      const auto drawn = Clock::now();
      XDamageSubtract(x_, watched_, None, None);
      if (Shows(window, colour)) return drawn;
    }
    return std::nullopt;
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

  void Focus(Window window) {
    XSetInputFocus(x_, window, RevertToParent, CurrentTime);
    XSync(x_, False);
  }

  // A key pressed and released in the window that has the focus.
  void Type(KeySym key) {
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
  Damage watched_ = None;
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

// A program whose window shows white, then for each key typed in it red and white in turn,
// on a server of its own: `fliview FILE...` over white and red files, or the reference.
class KeyedWindow {
 public:
  KeyedWindow(const std::string& display, const std::filesystem::path& folder, std::vector<std::string> argv)
      : server_(display), terminal_(Launch(display, folder, std::move(argv))) {
    if (!terminal_ || !server_.ok()) return;
    window_ = server_.AwaitShowing(kWhite, 10s).window;
    if (window_ == None) return;
    server_.Focus(window_);
    server_.Watch(window_);
  }
  ~KeyedWindow() {
    if (window_ != None && terminal_) {
      if (const int pid = server_.PidOf(window_); pid > 0) kill(pid, SIGTERM);
    }
    if (terminal_) terminal_->WaitExit();
  }
  bool ok() const { return window_ != None; }

  // Key number `key` (from 1), typed at `at`: when it was typed and how long until its colour
  // was in the window.
  struct Typed {
    Clock::time_point at;
    double milliseconds = 0;
  };
  std::optional<Typed> Key(int key, Clock::time_point at) {
    server_.Settle();  // before the pause, so that the key comes to a server that is idle
    std::this_thread::sleep_until(at);
    const auto typed = Clock::now();
    server_.Type(XK_space);
    const std::optional<Clock::time_point> drawn =
        server_.AwaitColour(window_, key % 2 == 0 ? kWhite : kRed, 5s);
    if (!drawn) return std::nullopt;
    return Typed{typed, std::chrono::duration<double, std::milli>(*drawn - typed).count()};
  }

 private:
  Server server_;
  std::unique_ptr<e2e::PtyTerminal> terminal_;
  Window window_ = None;
};

struct KeyLatencies {
  std::vector<double> fliview, reference;
  std::vector<double> retraceWaits;  // what the key to fliview would wait for the retrace, in ms
};

// The first moment from `earliest` on at `phase` (0 to 1) of the display's frame.
Clock::time_point AtPhase(Clock::time_point earliest, double phase) {
  const auto offset = std::chrono::duration_cast<Clock::duration>(kFrame * phase);
  const Clock::duration intoFrame = earliest.time_since_epoch() % kFrame;
  return earliest - intoFrame + offset + (offset < intoFrame ? kFrame : Clock::duration::zero());
}

// How long a frame due at `at` waits for the retrace.
double RetraceWait(Clock::time_point at) {
  const Clock::duration intoFrame = at.time_since_epoch() % kFrame;
  return intoFrame < kRetrace ? 0 : std::chrono::duration<double, std::milli>(kFrame - intoFrame).count();
}

// Keys to `fliview FILE...` and to the reference in turn, each pair at another point of the
// display's frame, spread evenly over it (steps of the golden ratio), as keys typed at any
// moment would fall; each after a pause that lets the program settle back into its wait.
std::optional<KeyLatencies> KeysToNextPicture(const std::filesystem::path& folder) {
  std::optional<platform::window::VirtualDisplay> ofFliview = platform::window::VirtualDisplay::Start();
  std::optional<platform::window::VirtualDisplay> ofReference = platform::window::VirtualDisplay::Start();
  if (!ofFliview || !ofReference) return std::nullopt;
  std::vector<std::string> files = {FLIVIEW_BINARY};
  for (int i = 0; i <= kFileKeys; ++i) files.push_back(i % 2 == 0 ? "white.fli" : "red.fli");
  KeyedWindow fliview(ofFliview->name(), folder, files);
  KeyedWindow reference(ofReference->name(), folder, {SDL_WINDOW_REFERENCE, "--keys"});
  if (!fliview.ok() || !reference.ok()) return std::nullopt;
  KeyLatencies latencies;
  for (int key = 1; key <= kFileKeys; ++key) {
    const double phase = std::fmod(key * 0.6180339887, 1.0);
    const std::optional<KeyedWindow::Typed> ofFile = fliview.Key(key, AtPhase(Clock::now() + 20ms, phase));
    const std::optional<KeyedWindow::Typed> ofReferenceKey =
        reference.Key(key, AtPhase(Clock::now() + 20ms, phase));
    if (!ofFile || !ofReferenceKey) return std::nullopt;
    latencies.fliview.push_back(ofFile->milliseconds);
    latencies.retraceWaits.push_back(RetraceWait(ofFile->at));
    latencies.reference.push_back(ofReferenceKey->milliseconds);
  }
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
  const std::optional<KeyLatencies> keys = KeysToNextPicture(folder.path());
  if (!keys) {
    std::puts("window_start_bench: fliview FILE... or the reference did not show the colour of each key");
    return 1;
  }
  std::printf("a key in the window to its picture there, %d keys each, in turn (min/median/max):\n",
              kFileKeys);
  std::printf("  fliview FILE...        %s ms to the next file's first frame, which waits for the retrace\n",
              bench::Spread(keys->fliview, 2).c_str());
  std::printf("  reference (SDL window) %s ms to the window filled anew\n",
              bench::Spread(keys->reference, 2).c_str());
  std::printf(
      "  the retrace wait alone, keys at any moment: 0 to %.2f ms, median %.2f ms (these keys: %.2f ms)\n",
      kRetraceGapMs, kRetraceWaitMedianMs, Median(keys->retraceWaits));
  std::printf(
      "  the least fliview FILE... can read here, the retrace wait's median and the reference's: %.2f ms\n",
      kRetraceWaitMedianMs + Median(keys->reference));
  std::printf("  figure: fliview FILE... under 6 ms at the median: %.2f ms, %s\n", Median(keys->fliview),
              Median(keys->fliview) < 6 ? "reached" : "NOT reached");
  return 0;
}
