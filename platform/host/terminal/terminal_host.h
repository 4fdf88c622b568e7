// The terminal host: the machine's text screen, keyboard and mouse on the terminal the program
// runs in. It is a TerminalSession (raw terminal, input decoding, signals) paired with a
// TextScreenView (what is drawn); see terminal_session.h for how other views reuse the session.
//
// At start it clears the terminal (not the alternate screen: the last screen stays when the
// program ends, as on DOS), switches on xterm's button-event mouse tracking with SGR reports
// and installs a 3-button mouse driver. At the end it draws what is left,
// puts the cursor at the hardware cursor's cell and gives the terminal back its modes.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/host/terminal/terminal_session.h"
#include "platform/host/terminal/terminfo.h"
#include "platform/host/terminal/text_screen_view.h"
#include "platform/machine.h"

namespace platform::terminal {

struct TerminalTraits {
  ColorMode colorMode = ColorMode::Ansi16;
  CursorStyle cursorStyle = CursorStyle::Decscusr;
  // A terminal too small at start is asked once to grow (xterm's window size request).
  bool asksForSize = false;
};

// From TERM, COLORTERM (either may be null) and what terminfo says of TERM.
TerminalTraits TraitsOf(const char* term, const char* colorTerm, const TerminfoFacts& facts);

// Whether asking the terminal to change its size is harmless: an xterm-like terminal itself
// (it honours or ignores the request), not a multiplexer (tmux, screen), whose window is
// shared with others, nor the Linux console.
bool SizeRequestHarmless(const char* term, bool inMultiplexer);

class TerminalHost final : public Host {
 public:
  TerminalHost(Machine& machine, std::unique_ptr<RawTerminal> terminal, const TerminalTraits& traits);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  const Clock& clock() const override { return clock_; }
  void Present() override;
  void CheckEnd() override { session_.CheckEnd(); }

 private:
  void TakeInput(Nanoseconds maxWait) override;
  std::string PendingOutput();
  std::string Redraw(TerminalSize size);

  Machine& machine_;
  RealClock clock_;
  TerminalSession session_;
  TextScreenView view_;
};

// The host on the controlling terminal, with TERM and COLORTERM from the environment. Null when
// there is no terminal, or when TERM names one that cannot move the cursor (TERM=dumb), after a
// line "PROGRAM: why" on standard error; the program entry then exits with status 1.
std::unique_ptr<TerminalHost> OpenTerminalHost(Machine& machine, std::string_view program);

}  // namespace platform::terminal
