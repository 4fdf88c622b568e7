// The host that tests drive: a script of keyboard and mouse input, each poll of it due at once
// or at a simulated time, over a simulated clock. Whole programs run in-process against it; it
// records what a real host would have shown and sounded (presents, beeps) and ends a run whose
// script is used up with kScriptExhausted instead of letting it wait for ever.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/text/input_events.h"

namespace platform {

// The exit code of a run that kept waiting for input after its script was used up.
inline constexpr int kScriptExhausted = 99;

inline constexpr Nanoseconds kDefaultExhaustedLimit = std::chrono::minutes(10);

// One thing the outside world does: a key typed, the mouse moved (in mouse units) or its
// buttons changed (bit 0 left, bit 1 right, bit 2 middle). The mouse changes of one poll reach
// the driver as one report.
struct ScriptEvent {
  enum class Kind { Key, MouseMove, MouseButtons };
  Kind kind = Kind::Key;
  int first = 0;
  int second = 0;

  static ScriptEvent Key(KeyCode key) { return {Kind::Key, key, 0}; }
  static ScriptEvent MouseTo(int x, int y) { return {Kind::MouseMove, x, y}; }
  static ScriptEvent MouseToCell(int row, int column) {
    return MouseTo((column - 1) * kMouseUnitsPerCell, (row - 1) * kMouseUnitsPerCell);
  }
  static ScriptEvent Buttons(int buttons) { return {Kind::MouseButtons, buttons, 0}; }
};

// What the scripted host last showed: the machine's state at its last present that found
// anything new, as a real host would have drawn it.
struct ShownState {
  TextScreen screen;
  bool pointerVisible = false;
  int pointerX = 0, pointerY = 0;  // in mouse units
  std::uint8_t mode = kTextMode;
  std::array<std::uint8_t, kPictureBytes> picture{};
  std::array<DacColor, 256> dac{};
};

// The parts of the machine a host shows, by their change marks.
struct ShownMarks {
  std::uint64_t screen = 0, mouse = 0, mode = 0, picture = 0, dac = 0;
  friend bool operator==(const ShownMarks&, const ShownMarks&) = default;
};
ShownMarks MarksOf(const Machine& machine);

class ScriptedHost final : public Host {
 public:
  explicit ScriptedHost(Machine& machine, SimulatedClock clock = SimulatedClock{});

  const Clock& clock() const override { return clock_; }
  SimulatedClock& simulatedClock() { return clock_; }
  // Takes the pending beeps and, when a change mark moved, copies the machine as it shows.
  void Present() override;

  // The timing of the next queued poll: due `delay` after the previous poll was delivered
  // (the default is at once), or at the monotonic time `time`.
  ScriptedHost& After(Nanoseconds delay);
  ScriptedHost& At(Nanoseconds time);

  // One poll delivering all these events together, as if typed ahead.
  ScriptedHost& Poll(std::initializer_list<ScriptEvent> events);
  ScriptedHost& Poll(std::vector<ScriptEvent> events);
  ScriptedHost& Press(KeyCode key);
  // Each byte of `text` as the key of that character, one poll per key.
  ScriptedHost& Type(std::string_view text);
  // All bytes of `text` as keys in one poll.
  ScriptedHost& TypeAhead(std::string_view text);
  ScriptedHost& MoveMouse(int x, int y);
  ScriptedHost& MoveMouseToCell(int row, int column);
  ScriptedHost& SetMouseButtons(int buttons);
  // A clock-only step: a poll that delivers nothing, so time passes before what follows.
  ScriptedHost& Pause(Nanoseconds delay);

  // How long a program may keep waiting after the script is used up before the run is ended
  // with kScriptExhausted. A run that waits for no time at all 100,000 times in a row is
  // ended the same way, script or not, since its simulated clock cannot move.
  void SetExhaustedLimit(Nanoseconds limit) { exhaustedLimit_ = limit; }
  // A wait that ends at its time ends `lateness` after it, as a busy machine wakes late.
  void SetWakeLateness(Nanoseconds lateness) { lateness_ = lateness; }

  bool ScriptDone() const { return polls_.empty(); }
  // What the last present that found anything new showed.
  const ShownState& shown() const { return shown_; }
  // Presents that found something new to show.
  int presentCount() const { return presentCount_; }
  int awaitCount() const { return awaitCount_; }
  int beeps() const { return beeps_; }

 private:
  // After AwaitInput's present: delivers the first queued poll if it is due. When it is not,
  // the clock moves on to its due time or by `maxWait`, whichever is earlier, and the poll is
  // delivered if that made it due. One call delivers at most one poll.
  void TakeInput(Nanoseconds maxWait) override;

  struct ScriptedPoll {
    std::vector<ScriptEvent> events;
    std::optional<Nanoseconds> at;
    Nanoseconds delay{0};
  };

  Nanoseconds Late(Nanoseconds wait) const;
  Nanoseconds DueTime(const ScriptedPoll& poll) const;
  void Deliver(const ScriptedPoll& poll);
  void AwaitAfterScript(Nanoseconds wait);
  void CountStall(Nanoseconds wait);

  Machine& machine_;
  SimulatedClock clock_;
  std::deque<ScriptedPoll> polls_;
  std::optional<ShownMarks> shownMarks_;
  ShownState shown_;
  ScriptedPoll timing_;  // the timing the next queued poll takes
  Nanoseconds lastDelivery_{0};
  std::optional<Nanoseconds> exhaustedSince_;
  Nanoseconds exhaustedLimit_ = kDefaultExhaustedLimit;
  Nanoseconds lateness_{0};
  int presentCount_ = 0;
  int awaitCount_ = 0;
  int stalledWaits_ = 0;
  int beeps_ = 0;
};

// Runs a program entry; the exit code it ended with through ExitProgram, or nothing when it
// returned normally.
std::optional<int> RunUntilExit(const std::function<void()>& entry);

}  // namespace platform
