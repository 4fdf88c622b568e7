/*
 * Runs a machine from a queue of timed polls on a simulated clock, so waits take no real time. The
 * script methods append polls, and each wait either delivers the front one, if it falls due in
 * time, or just moves the clock. Present copies the machine's state when a change mark has moved.
 * A run that outlasts its script or stalls ends through ExitProgram, and RunUntilExit turns a
 * ProgramExit into its exit code.
 */
#include "platform/host/scripted/scripted_host.h"

#include <algorithm>
#include <utility>

#include "platform/program_exit.h"

namespace platform {
namespace {

constexpr int kMaxStalledWaits = 100000;

}  // namespace

// The first poll's delay counts from this moment, as if a delivery had just taken place.
ScriptedHost::ScriptedHost(Machine& machine, SimulatedClock clock)
    : machine_(machine), clock_(clock), lastDelivery_(clock_.Monotonic()) {}

ShownMarks MarksOf(const Machine& machine) {
  return {.screen = machine.screen.version(),
          .mouse = machine.mouse.version(),
          .mode = machine.vga.modeVersion(),
          .picture = machine.vga.pictureVersion(),
          .dac = machine.vga.dac.version()};
}

void ScriptedHost::Present() {
  // Taken before the marks are compared, so beeps count even when nothing visible changed.
  beeps_ += machine_.speaker.TakeBeeps();
  const ShownMarks marks = MarksOf(machine_);
  if (shownMarks_ == marks) return;
  shownMarks_ = marks;
  ++presentCount_;
  shown_.screen = machine_.screen;
  shown_.pointerVisible = machine_.mouse.PointerVisible();
  shown_.pointerX = machine_.mouse.x();
  shown_.pointerY = machine_.mouse.y();
  shown_.mode = machine_.vga.mode();
  shown_.picture = machine_.vga.picture();
  shown_.dac = machine_.vga.dac.colors();
}

void ScriptedHost::TakeInput(Nanoseconds maxWait) {
  ++awaitCount_;
  const Nanoseconds wait = std::max(maxWait, Nanoseconds{0});
  if (polls_.empty()) return AwaitAfterScript(wait);
  const Nanoseconds now = clock_.Monotonic();
  const Nanoseconds due = DueTime(polls_.front());
  // With a wait of 5 ms, a poll due in 3 ms moves the clock by 3 and is delivered; one due in 20
  // ms uses up the wait plus the lateness and stays queued.
  if (due > now) clock_.Advance(due - now < wait ? due - now : Late(wait));
  if (due > clock_.Monotonic()) return CountStall(wait);
  stalledWaits_ = 0;
  ScriptedPoll poll = std::move(polls_.front());
  polls_.pop_front();
  Deliver(poll);
}

// A wait that ran to its time, as long as this host's waits take.
Nanoseconds ScriptedHost::Late(Nanoseconds wait) const {
  return wait > Nanoseconds{0} ? wait + lateness_ : wait;
}

// A wait with no deadline sees no more input: it lasts until the run is given up.
void ScriptedHost::AwaitAfterScript(Nanoseconds wait) {
  if (!exhaustedSince_) exhaustedSince_ = clock_.Monotonic();
  // The extra nanosecond gets past the strict comparison below: with 4 s of a 10 s limit used, the
  // clock moves 6 s and 1 ns.
  const Nanoseconds left = *exhaustedSince_ + exhaustedLimit_ - clock_.Monotonic() + Nanoseconds{1};
  clock_.Advance(wait == kUntilInput ? left : Late(wait));
  if (clock_.Monotonic() - *exhaustedSince_ > exhaustedLimit_) ExitProgram(kScriptExhausted);
  CountStall(wait);
}

// Waits of no time cannot bring anything nearer on a simulated clock: too many in a row end
// the run, so a test fails instead of hanging.
void ScriptedHost::CountStall(Nanoseconds wait) {
  // One wait of more than zero restarts the count.
  stalledWaits_ = wait > Nanoseconds{0} ? 0 : stalledWaits_ + 1;
  if (stalledWaits_ > kMaxStalledWaits) ExitProgram(kScriptExhausted);
}

// A delay runs from the actual last delivery, so a late poll pushes back the delayed ones after
// it.
Nanoseconds ScriptedHost::DueTime(const ScriptedPoll& poll) const {
  return poll.at ? *poll.at : lastDelivery_ + poll.delay;
}

// A poll is what a real host takes in at once: its keys, then its mouse changes as one report,
// delivered as every host delivers input.
void ScriptedHost::Deliver(const ScriptedPoll& poll) {
  lastDelivery_ = clock_.Monotonic();
  InputQueue input;
  const MouseDriver& mouse = machine_.mouse;
  std::optional<MouseEvent> report;
  for (const ScriptEvent& event : poll.events) {
    // Builds on the report so far, else on the driver's state: a move to 10,20 and then buttons 1
    // give one report with both.
    MouseEvent now = report.value_or(MouseEvent{mouse.buttons(), mouse.x(), mouse.y()});
    switch (event.kind) {
      // Skips the assignment after the switch, so a poll of keys alone makes no mouse report.
      case ScriptEvent::Kind::Key: input.Add(KeyEvent{static_cast<KeyCode>(event.first)}); continue;
      case ScriptEvent::Kind::MouseMove: now.x = event.first, now.y = event.second; break;
      case ScriptEvent::Kind::MouseButtons: now.buttons = event.first; break;
    }
    report = now;
  }
  if (report) input.Add(*report);
  input.Deliver(machine_.keyboard, machine_.mouse);
}

ScriptedHost& ScriptedHost::After(Nanoseconds delay) {
  timing_.at.reset();
  timing_.delay = delay;
  return *this;
}

ScriptedHost& ScriptedHost::At(Nanoseconds time) {
  timing_.at = time;
  timing_.delay = Nanoseconds{0};
  return *this;
}

ScriptedHost& ScriptedHost::Poll(std::initializer_list<ScriptEvent> events) {
  return Poll(std::vector<ScriptEvent>(events));
}

ScriptedHost& ScriptedHost::Poll(std::vector<ScriptEvent> events) {
  // Timing set by After or At applies to one poll and is then reset.
  ScriptedPoll poll = std::exchange(timing_, ScriptedPoll{});
  poll.events = std::move(events);
  polls_.push_back(std::move(poll));
  exhaustedSince_.reset();
  return *this;
}

ScriptedHost& ScriptedHost::Press(KeyCode key) { return Poll({ScriptEvent::Key(key)}); }

// Each character is its own poll, so a wait delivers one at a time and a preceding After delays
// only the first.
ScriptedHost& ScriptedHost::Type(std::string_view text) {
  for (char c : text) Press(KeyForCharacter(static_cast<std::uint8_t>(c)));
  return *this;
}

ScriptedHost& ScriptedHost::TypeAhead(std::string_view text) {
  std::vector<ScriptEvent> events;
  for (char c : text) events.push_back(ScriptEvent::Key(KeyForCharacter(static_cast<std::uint8_t>(c))));
  return Poll(std::move(events));
}

ScriptedHost& ScriptedHost::MoveMouse(int x, int y) { return Poll({ScriptEvent::MouseTo(x, y)}); }

ScriptedHost& ScriptedHost::MoveMouseToCell(int row, int column) {
  return Poll({ScriptEvent::MouseToCell(row, column)});
}

ScriptedHost& ScriptedHost::SetMouseButtons(int buttons) { return Poll({ScriptEvent::Buttons(buttons)}); }

// The empty poll ends a wait without input, and later delays count from it.
ScriptedHost& ScriptedHost::Pause(Nanoseconds delay) { return After(delay).Poll({}); }

// Returns nothing when `entry` comes back by itself; other exceptions pass through.
std::optional<int> RunUntilExit(const std::function<void()>& entry) {
  try {
    entry();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return std::nullopt;
}

}  // namespace platform
