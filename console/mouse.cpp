// The mouse driver's services of interrupt 33h: reset (0), show (1), hide (2), status (3) and
// set position (4). Until a reset has found a driver they do nothing; a status then reads 0.
#include "console/console.h"
#include "console/screen_output.h"

namespace console {
namespace {

// A status poll that finds nothing new and follows no other wait lets the host take in input,
// so a loop of status polls alone (waiting for a release) does not spin, while the menu's loop
// of a status and a key poll still waits only in the key poll. A status that finds a change
// keeps the key poll after it from waiting, so the program acts on the change first.
void AwaitMouseNews(ConsoleState& console) {
  PollMarks& polls = console.polls;
  const bool unchanged = console.machine.mouse.version() == polls.mouseVersion;
  if (unchanged && polls.inputWaits == polls.waitsAtMouseStatus) AwaitIdleInput(console);
  polls.mouseNews = console.machine.mouse.version() != polls.mouseVersion;
  polls.mouseVersion = console.machine.mouse.version();
  polls.waitsAtMouseStatus = polls.inputWaits;
}

}  // namespace

void MouseReset(ConsoleState& console, std::int16_t& buttonCount) {
  buttonCount = 0;
  if (!console.machine.mouse.installed()) return;
  buttonCount = static_cast<std::int16_t>(console.machine.mouse.Reset());
  console.mousePresent = true;
}

void MouseShow(ConsoleState& console) {
  if (console.mousePresent) console.machine.mouse.Show();
}

void MouseHide(ConsoleState& console) {
  if (console.mousePresent) console.machine.mouse.Hide();
}

void MouseStatus(ConsoleState& console, std::int16_t& buttons, std::int16_t& x, std::int16_t& y) {
  AwaitMouseNews(console);
  const platform::MouseDriver& mouse = console.machine.mouse;
  buttons = static_cast<std::int16_t>(console.mousePresent ? mouse.buttons() : 0);
  x = static_cast<std::int16_t>(console.mousePresent ? mouse.x() : 0);
  y = static_cast<std::int16_t>(console.mousePresent ? mouse.y() : 0);
}

void MouseSetPosition(ConsoleState& console, std::int16_t x, std::int16_t y) {
  if (console.mousePresent) console.machine.mouse.SetPosition(x, y);
}

}  // namespace console
