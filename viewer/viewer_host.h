// fliview's host: the terminal it runs in is its text-mode console and one of its keyboards,
// and mode 13h is shown on the display chosen at start. Keys typed in the terminal (raw mode)
// or in the window reach the one keyboard buffer. A termination signal, a hangup or closing
// the window ends the run with exit status 0, the terminal put back as it was.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/host.h"
#include "platform/host/picture/terminal_picture.h"
#include "platform/host/terminal/raw_terminal.h"
#include "platform/host/terminal/terminal_session.h"
#include "platform/host/window/window_display.h"
#include "platform/machine.h"
#include "viewer/dos_console.h"

namespace viewer {

// The display for mode 13h: a window when a display server answers, else the alternate screen
// of `terminal` (may be null) when it can show the picture, else none, in which case the adapter
// has no mode 13h. The one place where that choice is made.
struct GraphicsDisplay {
  std::unique_ptr<platform::window::WindowDisplay> window;
  std::unique_ptr<platform::picture::TerminalPicture> picture;
};
GraphicsDisplay OpenGraphicsDisplay(platform::Vga& vga, const platform::terminal::RawTerminal* terminal);

class ViewerHost final : public platform::Host, public ConsolePorts {
 public:
  // `terminal` is null when there is no controlling terminal; `display` is empty when mode 13h
  // has none.
  ViewerHost(platform::Machine& machine, std::unique_ptr<platform::terminal::RawTerminal> terminal,
             GraphicsDisplay display);

  const platform::Clock& clock() const override { return clock_; }
  // Brings the display up to date; a mode set to a text mode clears the terminal.
  void Present() override;
  void AwaitInput(platform::Nanoseconds maxWait) override;

  void WriteTerminal(std::string_view bytes) override;
  void ClearTerminal() override;
  void WriteRedirected(std::string_view bytes) override;
  std::optional<char> ReadRedirected() override;

 private:
  void TakeWindowEvents();

  platform::Machine& machine_;
  platform::RealClock clock_;
  std::optional<platform::terminal::TerminalSession> session_;
  GraphicsDisplay display_;
  std::uint64_t modeVersion_;
  std::array<char, 4096> input_{};
  std::size_t inputAt_ = 0;
  std::size_t inputEnd_ = 0;
  bool inputEnded_ = false;
};

}  // namespace viewer
