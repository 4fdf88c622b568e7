#include "platform/host/display/display_host.h"

#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/dos/standard_streams.h"
#include "platform/program_exit.h"

namespace platform::display {
namespace {

// Without a terminal only the window can bring input.
void AwaitWindow(int fd, Nanoseconds maxWait) {
  pollfd window{fd, POLLIN, 0};
  const auto count = std::max<Nanoseconds::rep>(maxWait.count(), 0);
  const timespec timeout{static_cast<time_t>(count / 1'000'000'000),
                         static_cast<long>(count % 1'000'000'000)};
  ppoll(&window, fd < 0 ? 0 : 1, maxWait == kUntilInput ? nullptr : &timeout, nullptr);
}

// FLIVIEW_PICTURE: a window or the terminal's answers choose when it is unset, or names nothing.
terminal::picture::PictureSetting PictureSettingOf(const char* programName) {
  const char* text = std::getenv("FLIVIEW_PICTURE");
  const std::optional<terminal::picture::PictureSetting> setting =
      terminal::picture::ParsePictureSetting(text);
  if (setting) return *setting;
  dos::WriteStandardErrorLine(
      std::string(programName) + ": FLIVIEW_PICTURE=" + text +
      " is none of kitty, sixel, cells and none; the window or the terminal's answers choose");
  return terminal::picture::PictureSetting::Automatic;
}

}  // namespace

// The terminal comes first: from then on what SDL and the libraries it loads print on a standard
// error that is the terminal, and the line below, wait until the terminal is given back, so the
// first clear of the screen cannot wipe them.
Displays OpenDisplays(Vga& vga, const char* programName) {
  Displays displays;
  GraphicsDisplay& graphics = displays.graphics;
  std::string noTerminal;  // without one, keys come from the window alone
  displays.terminal = terminal::RawTerminal::Open(noTerminal);
  const terminal::picture::PictureSetting setting = PictureSettingOf(programName);
  std::string noWindow = "FLIVIEW_PICTURE names a picture in the terminal";
  if (setting == terminal::picture::PictureSetting::Automatic)
    graphics.window = window::WindowDisplay::Open(programName, noWindow);
  std::string noPicture;
  if (!graphics.window)
    graphics.picture = terminal::picture::TerminalPicture::Open(displays.terminal.get(), setting, noPicture);
  vga.SetGraphicsAvailable(graphics.window || graphics.picture);
  if (setting == terminal::picture::PictureSetting::None) {
    dos::WriteStandardErrorLine(std::string(programName) +
                                ": no display for mode 13h: FLIVIEW_PICTURE is none");
  } else if (!graphics.window && !graphics.picture) {
    dos::WriteStandardErrorLine(std::string(programName) + ": no display for mode 13h: " + noWindow +
                                ", and " + noPicture);
  }
  return displays;
}

DisplayHost::DisplayHost(Machine& machine, std::unique_ptr<terminal::RawTerminal> terminal,
                         GraphicsDisplay display)
    : machine_(machine),
      display_(std::move(display)),
      modeVersion_(machine.vga.modeVersion()),
      console_(machine, *this, [this](std::string_view bytes) { WriteTerminal(bytes); }) {
  // The retrace and each frame's time are waited for with timeouts, which the kernel's default
  // slack of 50 us would end that much late.
  prctl(PR_SET_TIMERSLACK, 1UL);
  if (terminal) session_.emplace(std::move(terminal), clock_);
}

void DisplayHost::CheckEnd() {
  if (session_) session_->CheckEnd();
}

void DisplayHost::Present() {
  CheckEnd();
  const Vga& vga = machine_.vga;
  if (vga.modeVersion() != modeVersion_) {
    modeVersion_ = vga.modeVersion();
    if (vga.mode() != kGraphicsMode) console_.Clear();
  }
  if (display_.window) display_.window->Present(vga);
  // On the terminal the clear above lands on the picture's screen, which is then left, so the
  // user's own text comes back as it was.
  if (display_.picture && session_) display_.picture->Present(vga, *session_);
  if (const int beeps = machine_.speaker.TakeBeeps(); beeps > 0) WriteTerminal(std::string(beeps, '\a'));
}

// One wait for the terminal, the window and a picture not yet sent whole: a key typed in the
// window wakes it at once.
void DisplayHost::TakeInput(Nanoseconds maxWait) {
  terminal::AlsoWake also{.room = display_.picture && display_.picture->HasUnsent()};
  if (display_.window) {
    if (display_.window->EventsWaiting()) maxWait = Nanoseconds{0};
    also.fd = display_.window->EventFd();
    if (also.fd < 0) maxWait = std::min(maxWait, kIdlePollWait);
  }
  if (session_) {
    const bool resized = session_->Pump(machine_.keyboard, machine_.mouse, maxWait, also);
    const bool retaken = session_->terminal().TakeRetaken();
    if (display_.picture && retaken) display_.picture->Forget();
    if (display_.picture && resized) display_.picture->Redraw();
  } else {
    AwaitWindow(also.fd, maxWait);
  }
  TakeWindowEvents();
}

// Closing the window is the user's way out, like Ctrl+C in the terminal.
void DisplayHost::TakeWindowEvents() {
  if (!display_.window) return;
  display_.window->PumpEvents(windowInput_);
  if (windowInput_.Deliver(machine_.keyboard, machine_.mouse).closed) ExitProgram(0);
}

void DisplayHost::WriteTerminal(std::string_view bytes) {
  if (session_) {
    session_->Write(bytes);
  } else if (isatty(STDOUT_FILENO)) {
    dos::WriteStandardOutputBytes(bytes);
  }
}

}  // namespace platform::display
