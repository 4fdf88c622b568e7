#include "platform/host/display/display_host.h"

#include <unistd.h>

#include <thread>

#include "platform/dos/standard_streams.h"
#include "platform/program_exit.h"

namespace platform::display {
namespace {

constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";

}  // namespace

// The window comes first, while the terminal is still as the user left it: what SDL and the
// libraries it loads print at start reaches standard error with the terminal's own line ends.
Displays OpenDisplays(Vga& vga, const char* programName) {
  Displays displays;
  GraphicsDisplay& graphics = displays.graphics;
  std::string noWindow;
  graphics.window = window::WindowDisplay::Open(programName, noWindow);
  std::string noTerminal;  // without one, keys come from the window alone
  displays.terminal = terminal::RawTerminal::Open(noTerminal);
  std::string noPicture;
  if (!graphics.window) graphics.picture = picture::TerminalPicture::Open(displays.terminal.get(), noPicture);
  vga.SetGraphicsAvailable(graphics.window || graphics.picture);
  if (!graphics.window && !graphics.picture) {
    dos::WriteStandardErrorLine(std::string(programName) + ": no display for mode 13h: " + noWindow +
                                ", and " + noPicture);
  }
  return displays;
}

DisplayHost::DisplayHost(Machine& machine, std::unique_ptr<terminal::RawTerminal> terminal,
                         GraphicsDisplay display)
    : machine_(machine), display_(std::move(display)), modeVersion_(machine.vga.modeVersion()) {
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
    if (vga.mode() != kGraphicsMode) ClearTerminal();
  }
  if (display_.window) display_.window->Present(vga);
  // On the terminal the clear above lands on the picture's screen, which is then left, so the
  // user's own text comes back as it was.
  if (display_.picture && session_) display_.picture->Present(vga, *session_);
  if (const int beeps = machine_.speaker.TakeBeeps(); beeps > 0) WriteTerminal(std::string(beeps, '\a'));
}

void DisplayHost::AwaitInput(Nanoseconds maxWait) {
  Present();
  if (session_) {
    session_->Pump(machine_.keyboard, machine_.mouse, maxWait);
  } else {
    std::this_thread::sleep_for(maxWait);
  }
  TakeWindowEvents();
}

// Closing the window is the user's way out, like Ctrl+C in the terminal.
void DisplayHost::TakeWindowEvents() {
  if (display_.window && display_.window->PumpEvents(machine_.keyboard)) ExitProgram(0);
}

void DisplayHost::WriteTerminal(std::string_view bytes) {
  if (session_) {
    session_->Write(bytes);
  } else if (isatty(STDOUT_FILENO)) {
    dos::WriteStandardOutputBytes(bytes);
  }
}

void DisplayHost::ClearTerminal() { WriteTerminal(kClearScreen); }

}  // namespace platform::display
