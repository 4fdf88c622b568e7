/*
 * Takes bytes from the raw terminal through the decoder into the input queue, and from there into
 * the keyboard and mouse driver. Pump repeats delivering, expiring and waiting until there is
 * something to report or the time is up. A requested end or a hangup leaves through ExitProgram,
 * which throws, so a caller cannot count on these calls returning.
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
  const Nanoseconds end = WaitEnd(clock_.Monotonic(), maxWait);
  bool waited = false;
  for (;;) {
    if (const Delivery delivery = Deliver(keyboard, mouse); delivery.delivered || delivery.resized)
      return delivery.resized;
    const Nanoseconds now = clock_.Monotonic();
    decoded_.clear();
    decoder_.Expire(now, decoded_);
    if (!decoded_.empty()) {
      for (const InputEvent& event : decoded_) input_.Add(event);
      continue;
    }
    // Testing waited lets a maxWait of zero still poll the terminal once.
    if (waited && now >= end) return false;
    Nanoseconds wait = end == kUntilInput ? kUntilInput : std::max(end - now, Nanoseconds{0});
    // The decoder may hold unfinished input: with 50 ms left and its deadline 20 ms away, the wait
    // is 20 ms, and Expire then settles it on the next pass.
    if (const std::optional<Nanoseconds> deadline = decoder_.Deadline())
      wait = std::min(wait, *deadline - now);
    std::string bytes;
    const WaitOutcome outcome = terminal_->Wait(wait, bytes, also);
    waited = true;
    if (outcome.ended) ExitProgram(0);
    Decode(bytes);
    if (outcome.redraw) input_.Add(ResizeEvent{});
    if (outcome.redraw || outcome.woken) return Deliver(keyboard, mouse).resized;
  }
}

void TerminalSession::Decode(std::string_view bytes) {
  if (bytes.empty()) return;
  decoded_.clear();
  decoder_.Feed(bytes, clock_.Monotonic(), decoded_);
  for (const InputEvent& event : decoded_) input_.Add(event);
}

// On a hidden screen what was typed is dropped; Ctrl+C among it still ends the run.
Delivery TerminalSession::Deliver(Keyboard& keyboard, MouseDriver& mouse) {
  if (!dropping_) return input_.Deliver(keyboard, mouse);
  std::vector<KeyCode> dropped;
  const Delivery delivery = input_.Drop(dropped);
  for (const KeyCode key : dropped) {
    // The signal's handler has run by the time raise returns, so the CheckEnd below can see the
    // request.
    if (CharacterOf(key) == kCtrlC) raise(SIGINT);
  }
  CheckEnd();
  if (!dropped.empty()) Write("\a");  // as for a refused key
  return delivery;
}

}  // namespace platform::terminal
