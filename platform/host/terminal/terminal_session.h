// The input half of a terminal host, the same for every view: the raw terminal, the input
// decoder, and the delivery of what was typed into the PC's keyboard buffer and mouse driver.
//
// The seam: a host is this session plus a view that turns the machine into bytes. The text
// screen host (TerminalHost) pairs it with TextScreenView; a host whose console is DOS
// standard output passed straight through, or a picture, pairs the same session with a view
// of its own and calls Pump from its input wait and Write for what it draws.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/host/terminal/input_decoder.h"
#include "platform/host/terminal/raw_terminal.h"
#include "platform/text/input_events.h"
#include "platform/text/keyboard.h"
#include "platform/text/mouse_driver.h"

namespace platform::terminal {

class TerminalSession {
 public:
  TerminalSession(std::unique_ptr<RawTerminal> terminal, const Clock& clock)
      : terminal_(std::move(terminal)), clock_(clock) {}

  RawTerminal& terminal() { return *terminal_; }

  // Ends the run (platform::ProgramExit{0}) once a signal asked for it.
  void CheckEnd() const;
  // Writes to the terminal; ends the run if it has hung up.
  void Write(std::string_view bytes);
  // Waits up to `maxWait` for input, delivers it to `keyboard` and `mouse` (InputQueue: one
  // mouse report a call), and returns as soon as something was delivered, and for the reasons
  // in `also`. True when the terminal must be drawn anew: it changed size, or was taken back
  // after a stop. Ends the run on a hangup or a termination signal.
  bool Pump(Keyboard& keyboard, MouseDriver& mouse, Nanoseconds maxWait, AlsoWake also = {});
  // While the screen cannot be seen, keys and mouse reports are dropped as they come: a key
  // pressed on a hidden screen is no answer. Dropped keys beep; Ctrl+C then ends the run as
  // SIGINT does.
  void DropInput(bool drop) { dropping_ = drop; }

 private:
  Delivery Deliver(Keyboard& keyboard, MouseDriver& mouse);
  void Decode(std::string_view bytes);

  std::unique_ptr<RawTerminal> terminal_;
  const Clock& clock_;
  InputDecoder decoder_;
  std::vector<InputEvent> decoded_;
  InputQueue input_;
  bool dropping_ = false;
};

}  // namespace platform::terminal
