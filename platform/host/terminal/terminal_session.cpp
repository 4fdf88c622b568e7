/*
 * Carries input from the raw terminal to the keyboard buffer and the mouse driver, and ends the
 * run on a hangup or a signal. Decode turns bytes into events at the back of pending_, and Deliver
 * takes them from its front. Pump alternates the two with waiting; events that Deliver leaves stay
 * queued for the next call.
 */
#include "platform/host/terminal/terminal_session.h"

#include <signal.h>

#include <algorithm>
#include <string>

#include "platform/host.h"
#include "platform/program_exit.h"

namespace platform::terminal {
namespace {

constexpr std::uint8_t kCtrlC = 3;

}  // namespace

void TerminalSession::CheckEnd() const {
  if (terminal_->EndRequested()) ExitProgram(0);
}

void TerminalSession::Write(std::string_view bytes) {
  if (!terminal_->Write(bytes)) ExitProgram(0);
}

bool TerminalSession::Pump(Keyboard& keyboard, MouseDriver& mouse, Nanoseconds maxWait, AlsoWake also) {
  CheckEnd();
  // Fixed once, so that further rounds of the loop do not lengthen the wait.
  const Nanoseconds end = WaitEnd(clock_.Monotonic(), maxWait);
  bool waited = false;
  for (;;) {
    // Events left over from the last call are handed over before any waiting.
    if (Deliver(keyboard, mouse)) return false;
    const Nanoseconds now = clock_.Monotonic();
    decoded_.clear();
    decoder_.Expire(now, decoded_);
    if (!decoded_.empty()) {
      pending_.insert(pending_.end(), decoded_.begin(), decoded_.end());
      continue;
    }
    // Even with a `maxWait` of zero the terminal is read once before giving up, so a polling
    // program still gets its input.
    if (waited && now >= end) return false;
    // The wait is also cut at the decoder's deadline so that Expire runs on time: with 100 ms left
    // and a deadline in 30 ms, it lasts 30 ms.
    Nanoseconds wait = end == kUntilInput ? kUntilInput : std::max(end - now, Nanoseconds{0});
    if (const std::optional<Nanoseconds> deadline = decoder_.Deadline())
      wait = std::min(wait, *deadline - now);
    std::string bytes;
    const WaitOutcome outcome = terminal_->Wait(wait, bytes, also);
    waited = true;
    if (outcome.ended) ExitProgram(0);
    Decode(bytes);
    if (outcome.redraw) {
      // Input that came with the redraw is still handed over, but the result is true either way.
      Deliver(keyboard, mouse);
      return true;
    }
    if (outcome.woken) {
      Deliver(keyboard, mouse);
      return false;
    }
  }
}

void TerminalSession::Decode(std::string_view bytes) {
  if (bytes.empty()) return;
  decoded_.clear();
  decoder_.Feed(bytes, clock_.Monotonic(), decoded_);
  pending_.insert(pending_.end(), decoded_.begin(), decoded_.end());
}

bool TerminalSession::Deliver(Keyboard& keyboard, MouseDriver& mouse) {
  if (dropping_) {
    bool keys = false;
    for (const InputEvent& event : pending_) {
      const KeyEvent* key = std::get_if<KeyEvent>(&event);
      keys = keys || key != nullptr;
      // The raised signal is acted on by CheckEnd below, before any beep is written.
      if (key && CharacterOf(key->key) == kCtrlC) raise(SIGINT);
    }
    pending_.clear();
    CheckEnd();
    // One beep for the batch, however many keys it held; mouse reports alone are silent.
    if (keys) Write("\a");  // as for a refused key
    return false;
  }
  bool delivered = false;
  while (!pending_.empty()) {
    const InputEvent event = pending_.front();
    pending_.pop_front();
    delivered = true;
    if (const KeyEvent* key = std::get_if<KeyEvent>(&event)) {
      keyboard.Push(key->key);
      continue;
    }
    const MouseEvent& report = std::get<MouseEvent>(event);
    // Moved before the buttons change, so that a press or release counts at its own position.
    mouse.HostMove(report.x, report.y);
    if (report.buttons != mouse.buttons()) mouse.HostButtons(report.buttons);
    break;
  }
  return delivered;
}

}  // namespace platform::terminal
