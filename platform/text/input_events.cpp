/*
 * Moves queued host events into the machine's devices, or discards them. Deliver and Drop both
 * pass each event they take through NoteForHost first, so resizes and closes end up in the
 * returned Delivery and never touch a device.
 */
#include "platform/text/input_events.h"

namespace platform {
namespace {

// Notes an event the host answers itself; false for keys and mouse reports.
bool NoteForHost(const InputEvent& event, Delivery& delivery) {
  delivery.resized = delivery.resized || std::holds_alternative<ResizeEvent>(event);
  delivery.closed = delivery.closed || std::holds_alternative<CloseEvent>(event);
  return std::holds_alternative<ResizeEvent>(event) || std::holds_alternative<CloseEvent>(event);
}

}  // namespace

Delivery InputQueue::Deliver(Keyboard& keyboard, MouseDriver& mouse) {
  Delivery delivery;
  while (!pending_.empty()) {
    const InputEvent event = pending_.front();
    pending_.pop_front();
    if (NoteForHost(event, delivery)) continue;
    delivery.delivered = true;
    if (const KeyEvent* key = std::get_if<KeyEvent>(&event)) {
      keyboard.Push(key->key);
      continue;
    }
    const MouseEvent& report = std::get<MouseEvent>(event);
    mouse.HostMove(report.x, report.y);
    // HostButtons raises the driver's version even for equal buttons, so a plain move skips it and
    // counts as one change.
    if (report.buttons != mouse.buttons()) mouse.HostButtons(report.buttons);
    // Events behind this report, a resize or close included, wait for the next call.
    break;
  }
  return delivery;
}

Delivery InputQueue::Drop(std::vector<KeyCode>& dropped) {
  Delivery delivery;
  for (const InputEvent& event : pending_) {
    if (NoteForHost(event, delivery)) continue;
    if (const KeyEvent* key = std::get_if<KeyEvent>(&event)) dropped.push_back(key->key);
  }
  pending_.clear();
  return delivery;
}

}  // namespace platform
