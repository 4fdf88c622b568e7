// The outside world behind the machine: a host draws the machine's screens, feeds its keyboard
// and mouse, and supplies its clock. Terminal, window and scripted hosts implement it.
#pragma once

#include "platform/clock.h"

namespace platform {

// What every host must do, whatever it shows (text cells, a picture as half blocks or in any
// other form), so that the screen always shows what the program did:
// - Whenever the program starts to wait for anything (input, time, the retrace) the user sees
//   exactly the machine's state of that moment: text screen, cursor, pointer, mode, picture,
//   DAC. Every wait goes through AwaitInput, which presents before it waits.
// - Present shows every part whose change mark moved since the host last showed it, read from
//   the machine as it stands then. Writes raise their marks when they end (a PictureWrite when
//   it goes out of scope), so taking the marks with what is shown can never swallow a change.
// - A present with nothing new sends nothing: a host compares what it would show with what it
//   showed (by the marks, then by the content) and sends only the difference.
// - A host that cannot send all at once (a slow terminal) sends the rest when it can, and its
//   wait wakes for that; a picture drawn later holds every change made meanwhile.
class Host {
 public:
  virtual ~Host() = default;
  virtual const Clock& clock() const = 0;
  // Show what changed on the machine since the last call and sound the pending beeps.
  virtual void Present() = 0;
  // A poll found no input: presents, then takes in what has arrived, waiting at most `maxWait`
  // for something to arrive (kUntilInput: for as long as it takes).
  void AwaitInput(Nanoseconds maxWait) {
    Present();
    TakeInput(maxWait);
  }
  // Ends the run through the exit service when the outside world asked for it (a termination
  // signal, a hangup). For loops that neither present nor wait, such as a long `type`.
  virtual void CheckEnd() {}

 protected:
  // The wait of AwaitInput after its present. Returns as soon as input is there, and after a
  // signal, a resize or a window event.
  virtual void TakeInput(Nanoseconds maxWait) = 0;
};

// The do-nothing host: the real clock, nothing shown, no input ever. For tools and
// benchmarks that run the machine without a screen or any waiting.
class QuietHost final : public Host {
 public:
  const Clock& clock() const override { return clock_; }
  void Present() override {}

 private:
  void TakeInput(Nanoseconds) override {}

  RealClock clock_;
};

// The wait of an empty poll in a loop that waits for input with nothing else due: the DOS
// programs poll in busy loops, and this makes such a loop sleep until input comes.
inline constexpr Nanoseconds kUntilInput = Nanoseconds::max();

// The end of a wait of `wait` from `now`, kUntilInput when it has none.
constexpr Nanoseconds WaitEnd(Nanoseconds now, Nanoseconds wait) {
  return wait >= kUntilInput - now ? kUntilInput : now + wait;
}

// How long an empty poll waits when its caller may have work to do next (the viewer's passes
// over a file without frames): short enough to feel immediate, long enough that a loop of
// them costs next to no processor.
inline constexpr Nanoseconds kIdlePollWait = std::chrono::milliseconds(5);

}  // namespace platform
