// Input as every host hands it to the machine, whatever it came from (a terminal's bytes, a
// window's events, a test's script): keys for the BIOS keyboard buffer, mouse reports for the
// driver, and what the host itself must answer (its screen to be drawn anew, its window closed).
// Each host queues what it took in and delivers it the same way.
#pragma once

#include <deque>
#include <variant>
#include <vector>

#include "platform/text/keyboard.h"
#include "platform/text/mouse_driver.h"

namespace platform {

struct KeyEvent {
  KeyCode key = 0;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// A mouse report as a whole: the buttons down and the pointer position in mouse units.
struct MouseEvent {
  int buttons = 0;
  int x = 0;
  int y = 0;
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// The screen must be drawn anew: the terminal changed size, or was taken back after a stop.
struct ResizeEvent {
  friend bool operator==(const ResizeEvent&, const ResizeEvent&) = default;
};

// The user closed the program's window, the way out that Ctrl+C is in a terminal.
struct CloseEvent {
  friend bool operator==(const CloseEvent&, const CloseEvent&) = default;
};

using InputEvent = std::variant<KeyEvent, MouseEvent, ResizeEvent, CloseEvent>;

// What one delivery handed over, and what it left the host to answer.
struct Delivery {
  bool delivered = false;  // keys or a mouse report reached the machine
  bool resized = false;
  bool closed = false;
  friend bool operator==(const Delivery&, const Delivery&) = default;
};

class InputQueue {
 public:
  void Add(const InputEvent& event) { pending_.push_back(event); }
  bool Empty() const { return pending_.empty(); }

  // Hands the queue over in order: keys into the keyboard buffer, and at most one mouse report
  // into the driver, after which it stops, so that a program that polls sees every report (a
  // quick click still down, a drag's last position before its release).
  Delivery Deliver(Keyboard& keyboard, MouseDriver& mouse);
  // Empties the queue without handing keys or reports over, as for a screen the user cannot
  // see; the keys go to `dropped`, and what the host must answer is told as by Deliver.
  Delivery Drop(std::vector<KeyCode>& dropped);

 private:
  std::deque<InputEvent> pending_;
};

}  // namespace platform
