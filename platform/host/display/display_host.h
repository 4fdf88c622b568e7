// The host of a program whose text screen is the terminal it runs in and whose mode 13h is
// shown on the display chosen at start: the terminal is its text-mode console and one of its
// keyboards. Keys typed in the terminal (raw mode) or in the window reach the one keyboard
// buffer. Closing the window ends the run with exit status 0; a termination signal or a hangup
// ends it with that signal, the terminal put back as it was.
#pragma once

#include <memory>
#include <optional>

#include "platform/host.h"
#include "platform/host/display/terminal_console.h"
#include "platform/host/terminal/picture/terminal_picture.h"
#include "platform/host/terminal/raw_terminal.h"
#include "platform/host/terminal/terminal_session.h"
#include "platform/host/window/window_display.h"
#include "platform/machine.h"
#include "platform/text/input_events.h"

namespace platform::display {

// The display for mode 13h: a window named `programName` when a display server answers, else the
// alternate screen of the controlling terminal when it can show the picture, else none, in which
// case the adapter has no mode 13h and standard error says why, once. The one place where that
// choice is made.
struct GraphicsDisplay {
  std::unique_ptr<window::WindowDisplay> window;
  std::unique_ptr<terminal::picture::TerminalPicture> picture;
};
// The controlling terminal in raw mode (null when there is none) and the display.
struct Displays {
  std::unique_ptr<terminal::RawTerminal> terminal;
  GraphicsDisplay graphics;
};
Displays OpenDisplays(Vga& vga, const char* programName);

class DisplayHost final : public Host {
 public:
  // `terminal` is null when there is no controlling terminal; `display` is empty when mode 13h
  // has none.
  DisplayHost(Machine& machine, std::unique_ptr<terminal::RawTerminal> terminal, GraphicsDisplay display);

  const Clock& clock() const override { return clock_; }
  // Brings the display up to date; a mode set to a text mode clears the terminal.
  void Present() override;
  void CheckEnd() override;

  // Where DOS standard output shows while it is the console: the terminal, or the picture in
  // mode 13h.
  dos::ConsoleOutput& console() { return console_; }

 private:
  void TakeInput(Nanoseconds maxWait) override;
  void WriteTerminal(std::string_view bytes);
  void TakeWindowEvents();

  Machine& machine_;
  RealClock clock_;
  std::optional<terminal::TerminalSession> session_;
  GraphicsDisplay display_;
  std::uint64_t modeVersion_;
  TerminalConsole console_;
  InputQueue windowInput_;
};

}  // namespace platform::display
