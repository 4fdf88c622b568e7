/*
 * Runs timed FLI playback on a simulated machine and checks when each frame is asked for, read and
 * shown. Animation builds small files whose pixel (0, 0) carries the frame number, so one pixel
 * tells which record was decoded last. A Recorder wraps the continue-callback, notes the time,
 * wake deadline and that pixel at each call, then lets a decision function go on or stop. Slots
 * folds those calls into one entry per wait, which the timing tests compare with the expected
 * delays.
 */
#include "viewer/playback.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/vga/interval_timer.h"
#include "platform/vga/retrace.h"
#include "tests/support/viewer/engine_rig.h"

namespace viewer {
namespace {

using platform::Nanoseconds;
using testing::Bytes;
using testing::EngineRig;

// Fine-clock units as host time.
Nanoseconds Units(double units) {
  // A unit is 256 cycles of the timer input: 325 units come to about 70 ms, 1,300 to about 279 ms.
  return Nanoseconds{static_cast<std::int64_t>(units * 256 * 1e9 / platform::kTimerInputHz)};
}

// Without leaves out record N+1, so reading on after frame N fails with FliErrTruncated.
enum class RingFrame { With, Without };

// Frames 1..N that each set pixel (0, 0) to their number, then the ring frame back to 1.
Bytes Animation(std::int16_t frames, std::int16_t speed, RingFrame ringFrame = RingFrame::With,
                Bytes first = {}) {
  // Pixel values start at 1, so the tests take a 0 at (0, 0) to mean that no frame was decoded. A
  // frame count of 0 still gives a file with a first record, which a non-empty `first` replaces.
  Bytes file = testing::FliHeaderBytes(frames, speed);
  const Bytes one = first.empty() ? testing::PixelFrame(0, 0, 1) : first;
  file.insert(file.end(), one.begin(), one.end());
  for (int k = 2; k <= frames; ++k) {
    const Bytes frame = testing::PixelFrame(0, 0, static_cast<std::uint8_t>(k));
    file.insert(file.end(), frame.begin(), frame.end());
  }
  if (ringFrame == RingFrame::With) {
    const Bytes ring = testing::PixelFrame(0, 0, 1);
    file.insert(file.end(), ring.begin(), ring.end());
  }
  return file;
}

struct Call {
  std::int16_t frame, count, loop;
  Nanoseconds at;
  // Slot 0 is asked before any wait has a target, so the tests dereference this from slot 1 on.
  std::optional<Nanoseconds> deadline;
  std::uint8_t shown;  // pixel (0, 0): the frame last shown
};

// A callback that records every call and decides as `decide` does.
struct Recorder {
  EngineRig& rig;
  std::function<std::int16_t(std::int16_t, std::int16_t, std::int16_t)> decide;
  std::vector<Call> calls{};

  // The returned function holds `this`, so the recorder must stay in place while playback runs.
  // The call is stored before `decide` is asked, so `decide` finds the current call last in
  // `calls`.
  FrameCallback Callback() {
    return [this](std::int16_t frame, std::int16_t count, std::int16_t loop) {
      calls.push_back({frame, count, loop, rig.Now(), rig.engine.hardware.wakeDeadline, rig.Pixel(0, 0)});
      return decide(frame, count, loop);
    };
  }
  // The calls with repeats of the same frame number folded into the first.
  std::vector<Call> Slots() const {
    // The first call of a slot is kept, so `at` is when its wait began: calls 0, 1, 1, 1, 2 fold
    // to 0, 1, 2.
    std::vector<Call> slots;
    for (const Call& call : calls) {
      if (slots.empty() || slots.back().frame != call.frame) slots.push_back(call);
    }
    return slots;
  }
};

// Ignores the frame count, so playback can be followed past the ring frame into later passes.
std::int16_t StopAtSlot(std::int16_t last, std::int16_t frame) { return frame < last ? 1 : 0; }

// 505 * 65 is 32,825, which 16 bits hold as 32,825 - 65,536 = -32,711; 1009 * 65 is 65,585 and
// wraps to 49.
TEST(FrameDelay, IsSpeedTimesSixtyFiveInSixteenBits) {
  const std::pair<std::int16_t, std::int16_t> cases[] = {
      {5, 325}, {0, 0}, {505, -32'711}, {1009, 49}, {-1, -65}};
  for (const auto& [speed, delay] : cases) EXPECT_EQ(FrameDelay(speed), delay) << speed;
}

// Six frames give slots 0 to 6: slot 0 precedes the first frame, slots 1 to 5 each end in a read,
// and the callback stops in slot 6. That makes six frames decoded and presented.
TEST(PlayAnimation, WaitsOfSpeedFiveEnd325UnitsApartAndFramesFollowAtOnce) {
  EngineRig rig;
  Recorder recorder{rig, ContinueFirstPass};
  const std::uint64_t pictureBefore = rig.machine.vga.pictureVersion();
  ASSERT_EQ(PlayAnimation(rig.engine, rig.Write("a.fli", Animation(6, 5)), -1, recorder.Callback()), FliOk);
  EXPECT_EQ(rig.machine.vga.pictureVersion() - pictureBefore, 6u);
  EXPECT_EQ(rig.host.presentCount(), 6) << "each frame is presented once it is decoded";
  const std::vector<Call> slots = recorder.Slots();
  ASSERT_EQ(slots.size(), 7u);
  for (std::size_t k = 2; k + 1 < slots.size(); ++k) {
    const Nanoseconds between = *slots[k].deadline - *slots[k - 1].deadline;
    // The 1,000 ns allow for rounding alone: a unit is about 215,000 ns, so a target off by a
    // single unit fails.
    EXPECT_NEAR(double(between.count()), double(Units(325).count()), 1000.0) << "slot " << k;
    // The frame is read when its wait ends: shown by the next slot, within one retrace.
    EXPECT_GE(slots[k].at, *slots[k - 1].deadline);
    EXPECT_LT(slots[k].at, *slots[k - 1].deadline + platform::kRetracePeriod);
    EXPECT_EQ(slots[k].shown, k) << "in slot k frame k + 1 is about to be shown";
  }
  EXPECT_EQ(rig.Pixel(0, 0), 6);
}

// Targets lie on no fixed grid: a late frame pushes back those after it, and playback does not
// hurry to catch up.
TEST(PlayAnimation, TheNextTargetCountsFromTheClockThatEndedTheWait) {
  EngineRig rig;
  // The callback of slot 3 takes 500 units, far past its frame's time.
  Recorder recorder{rig, nullptr};
  recorder.decide = [&rig, &recorder](std::int16_t frame, std::int16_t count, std::int16_t loop) {
    // The current call is already stored, so the entry before it belongs to slot 2 just in the
    // first call of slot 3. The clock is thus advanced once.
    if (frame == 3 && recorder.calls.size() >= 2 && recorder.calls[recorder.calls.size() - 2].frame == 2) {
      rig.host.simulatedClock().Advance(Units(500));
    }
    return ContinueFirstPass(frame, count, loop);
  };
  ASSERT_EQ(PlayAnimation(rig.engine, rig.Write("a.fli", Animation(5, 5)), -1, recorder.Callback()), FliOk);
  const std::vector<Call> slots = recorder.Slots();
  ASSERT_EQ(slots.size(), 6u);
  // `at` was taken before the callback advanced the clock, so the wait ended about 500 units after
  // it. One unit of tolerance covers the clock's whole-unit readings.
  const Nanoseconds fromWaitEnd = *slots[4].deadline - (slots[3].at + Units(500));
  EXPECT_NEAR(double(fromWaitEnd.count()), double(Units(325).count()), double(Units(1).count()));
}

// The delays are 0 and -32,711, so the target is already reached at the first clock reading and
// each wait asks the callback once.
TEST(PlayAnimation, FramesThatAreNotWaitedForStillAskTheCallbackOncePerFrame) {
  for (std::int16_t speed : {std::int16_t{0}, std::int16_t{505}}) {
    EngineRig rig;
    Recorder recorder{rig, ContinueFirstPass};
    ASSERT_EQ(PlayAnimation(rig.engine, rig.Write("a.fli", Animation(5, speed)), -1, recorder.Callback()),
              FliOk);
    std::vector<std::int16_t> frames;
    for (const Call& call : recorder.calls) frames.push_back(call.frame);
    EXPECT_EQ(frames, (std::vector<std::int16_t>{0, 1, 2, 3, 4, 5})) << "speed " << speed;
    EXPECT_LT(rig.Now(), platform::kRetracePeriod * 6) << "only the retrace was waited for";
    EXPECT_LT(rig.Now(), platform::kRetraceLength)
        << "frames already due are read at once, all in the first retrace";
  }
}

TEST(PlayAnimation, ASpeedWhoseDelayWrapsTo49WaitsFortyNineUnits) {
  EngineRig rig;
  Recorder recorder{rig, ContinueFirstPass};
  ASSERT_EQ(PlayAnimation(rig.engine, rig.Write("a.fli", Animation(4, 0)), 1009, recorder.Callback()), FliOk);
  const std::vector<Call> slots = recorder.Slots();
  const Nanoseconds between = *slots[3].deadline - *slots[2].deadline;
  EXPECT_NEAR(double(between.count()), double(Units(49).count()), 1000.0);
}

// ContinueFirstPass stops in slot N, while frame N is shown and before record N+1 is read.
TEST(PlayOnce, ShowsFramesOneToNOnceAndNeverReadsTheRingFrame) {
  for (std::int16_t frames : {std::int16_t{1}, std::int16_t{4}}) {
    EngineRig rig;
    Recorder recorder{rig, ContinueFirstPass};
    // No ring frame in the file: reading it would fail.
    const std::string name = rig.Write("a.fli", Animation(frames, 2, RingFrame::Without));
    ASSERT_EQ(PlayAnimation(rig.engine, name, -1, recorder.Callback()), FliOk);
    std::vector<std::int16_t> slots;
    for (const Call& call : recorder.Slots()) {
      slots.push_back(call.frame);
      EXPECT_EQ(call.loop, 0);
      EXPECT_EQ(call.count, frames);
    }
    std::vector<std::int16_t> expected(frames + 1);
    for (std::int16_t k = 0; k <= frames; ++k) expected[k] = k;
    EXPECT_EQ(slots, expected);
    EXPECT_EQ(rig.Pixel(0, 0), frames);
    EXPECT_EQ(PlayOnce(rig.engine, name), FliOk);
    EXPECT_EQ(rig.files.OpenCount(), 0);
  }
}

// 0 < 0 is false, so the call for slot 0 already stops, and the first record, though present in
// the file, is not read.
TEST(PlayOnce, AFileWithNoFramesStopsBeforeTheFirst) {
  EngineRig rig;
  EXPECT_EQ(PlayOnce(rig.engine, rig.Write("a.fli", Animation(0, 5))), FliOk);
  EXPECT_EQ(rig.Pixel(0, 0), 0);
  EXPECT_EQ(rig.files.OpenCount(), 0);
}

// With 4 frames, pass 0 covers slots 1 to 4 and pass 1 slots 5 to 8. Slot 5 shows 1 because the
// wait of slot 4 ended in reading the ring frame.
TEST(PlayUntilKey, FrameNumbersRiseAcrossPassesWhileTheLoopCountCounts) {
  EngineRig rig;
  Recorder recorder{rig,
                    [](std::int16_t frame, std::int16_t, std::int16_t) { return StopAtSlot(10, frame); }};
  ASSERT_EQ(PlayAnimation(rig.engine, rig.Write("a.fli", Animation(4, 1)), -1, recorder.Callback()), FliOk);
  std::vector<std::pair<int, int>> slots;
  std::vector<int> shown;
  for (const Call& call : recorder.Slots()) {
    slots.emplace_back(call.frame, call.loop);
    shown.push_back(call.shown);
  }
  const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1},
                                                     {6, 1}, {7, 1}, {8, 1}, {9, 2}, {10, 2}};
  EXPECT_EQ(slots, expected);
  // Records 2..4 and the ring frame, which brings frame 1 back, in every pass.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2}));
}

// The callback is asked before the first read and takes the key itself, so the buffer ends up
// empty.
TEST(PlayUntilKey, AKeyWaitingBeforeTheFirstFrameShowsNothing) {
  EngineRig rig;
  rig.machine.keyboard.Push(platform::keys::kEscape);
  EXPECT_EQ(PlayUntilKey(rig.engine, rig.Write("a.fli", Animation(3, 5))), FliOk);
  EXPECT_EQ(rig.Pixel(0, 0), 0);
  EXPECT_TRUE(rig.machine.keyboard.Empty());
  EXPECT_EQ(rig.files.OpenCount(), 0);
}

// Nothing waits before the first frame but its retrace, which SendColors waits for.
TEST(PlayUntilKey, TheFirstFrameComesWithoutAnIdleWait) {
  EngineRig rig;
  rig.host.At(std::chrono::seconds(1)).Press(platform::keys::kEscape);
  const std::string file = rig.Write("a.fli", Animation(3, 5));
  Nanoseconds shown{-1};
  // Decides as PlayUntilKey does, but also notes the time of the first call in slot 1, made once
  // the first frame is read; -1 marks it as not yet noted.
  PlayAnimation(rig.engine, file, -1, [&](std::int16_t frame, std::int16_t, std::int16_t) {
    if (frame == 1 && shown < Nanoseconds{0}) shown = rig.Now();
    return ContinueUntilKey(rig.engine.hardware, 0, 0, 0);
  });
  // Time 0 may already lie in a retrace, and then the frame costs no time.
  const bool inRetrace = (platform::InputStatus(Nanoseconds{0}) & platform::kVerticalRetraceBit) != 0;
  EXPECT_EQ(shown, inRetrace ? Nanoseconds{0} : platform::NextRetraceStart(Nanoseconds{0}));
}

TEST(PlayUntilKey, AKeyTypedDuringPlaybackStopsItAndTheNextKeyStaysWaiting) {
  EngineRig rig;
  rig.host.At(std::chrono::milliseconds(500)).TypeAhead("ab");
  EXPECT_EQ(PlayUntilKey(rig.engine, rig.Write("a.fli", Animation(3, 5))), FliOk);
  EXPECT_LT(rig.Now(), std::chrono::milliseconds(500) + platform::kIdlePollWait);
  ASSERT_EQ(rig.machine.keyboard.Size(), 1u);
  EXPECT_EQ(rig.machine.keyboard.Peek(), platform::KeyForCharacter('b'));
  EXPECT_EQ(rig.files.OpenCount(), 0);
}

// At speed 5 frame 2 is due after about 70 ms and frame 3 after about 140 ms, so Escape at 100 ms
// falls between them. Were the key of code 0 left in the buffer, Escape would stay hidden behind
// it.
TEST(PlayUntilKey, AKeyOfCodeZeroDoesNotStopPlaybackNorHideTheKeysBehindIt) {
  EngineRig rig;
  rig.machine.keyboard.Push(platform::keys::kCtrlBreak);
  rig.host.At(std::chrono::milliseconds(100)).Press(platform::keys::kEscape);
  EXPECT_EQ(PlayUntilKey(rig.engine, rig.Write("a.fli", Animation(3, 5))), FliOk);
  EXPECT_EQ(rig.Pixel(0, 0), 2) << "frames 1 and 2 were shown";
  EXPECT_TRUE(rig.machine.keyboard.Empty());
}

// With a count of 0 each pass just waits briefly for input and asks the callback, which is how the
// key is found.
TEST(PlayUntilKey, AFileWithNoFramesStillStopsAtAKey) {
  EngineRig rig;
  rig.host.At(std::chrono::milliseconds(50)).Press(platform::keys::kEnter);
  EXPECT_EQ(PlayUntilKey(rig.engine, rig.Write("a.fli", Animation(0, 5, RingFrame::Without,
                                                                  testing::PixelFrame(0, 0, 7)))),
            FliOk);
  EXPECT_EQ(rig.Pixel(0, 0), 7) << "the first record is still shown";
  EXPECT_LT(rig.Now(), std::chrono::milliseconds(50) + platform::kIdlePollWait);
}

TEST(PlayAnimation, FailuresCloseTheFileAndComeBackAsTheirStatus) {
  struct Case {
    const char* what;
    Bytes file;
    FliStatus status;
  };
  const Bytes damaged = testing::FrameBytes({}, 0, -1, 0x1234);
  // The files fail at different points: reading the first record, reading past frame 3 where the
  // ring frame is absent, and checking the header on opening.
  const std::vector<Case> cases = {
      {"damaged first frame", Animation(3, 5, RingFrame::With, damaged), FliErrDamaged},
      {"no ring frame", Animation(3, 1, RingFrame::Without), FliErrTruncated},
      {"not an FLI file", Bytes(300, 0), FliErrWrongType},
  };
  for (const Case& c : cases) {
    EngineRig rig;
    // No key is pressed, so the failure itself has to end playback.
    EXPECT_EQ(PlayUntilKey(rig.engine, rig.Write("a.fli", c.file)), c.status) << c.what;
    EXPECT_EQ(rig.files.OpenCount(), 0) << c.what;
  }
  EngineRig rig;
  EXPECT_EQ(PlayUntilKey(rig.engine, (rig.folder.path() / "missing.fli").string()), FliErrNotFound);
}

// Every frame is in what the host shows by the time ReadNextFrame returns, those that change
// only pixels as well as those with colours: the kit's bars.fli, whose frames are mostly
// pixels alone.
TEST(PlayAnimation, EachFrameIsShownWhenItsReadReturns) {
  EngineRig rig;
  int frames = 0, late = 0;
  // Starts at 0 so that slot 0, asked before anything is read, does not count as a frame.
  std::int16_t lastSlot = 0;
  const FrameCallback checkShown = [&](std::int16_t frame, std::int16_t count, std::int16_t loop) {
    if (frame != lastSlot) {  // the first call since the last read returned
      const platform::ShownState& shown = rig.host.shown();
      ++frames;
      late += shown.picture != rig.machine.vga.picture() || shown.dac != rig.machine.vga.dac.colors();
      lastSlot = frame;
    }
    return ContinueFirstPass(frame, count, loop);
  };
  ASSERT_EQ(PlayAnimation(rig.engine, QORV_SOURCE_ROOT "/kit/bars.fli", -1, checkShown), FliOk);
  // Too few frames would leave `late` at 0 without proving anything.
  EXPECT_GT(frames, 30);
  EXPECT_EQ(late, 0) << "frames not yet shown when their read returned, of " << frames;
}

// Midnight falls 150 ms into playback at speed 20 (1,300 units, about 279 ms a frame): the
// wait across it ends at its target, on a host that wakes on time and on one that wakes a
// millisecond late, whose first reading is then already past midnight.
TEST(PlayAnimation, AWaitAcrossMidnightEndsAtItsTarget) {
  for (const Nanoseconds lateness : {Nanoseconds{0}, Nanoseconds{std::chrono::milliseconds(1)}}) {
    // The first wait starts about 150 ms before midnight and lasts about 279 ms, so the clock
    // steps back within it. If the target did not move along, it would stay nearly a day ahead.
    EngineRig rig(std::chrono::hours(24) - std::chrono::milliseconds(150));
    rig.host.SetWakeLateness(lateness);
    Recorder recorder{rig, ContinueFirstPass};
    ASSERT_EQ(PlayAnimation(rig.engine, rig.Write("a.fli", Animation(4, 20)), -1, recorder.Callback()),
              FliOk);
    const std::vector<Call> slots = recorder.Slots();
    ASSERT_EQ(slots.size(), 5u);
    // A frame's slot starts when the wait before it ended, so slots follow one delay apart.
    for (std::size_t k = 2; k < slots.size(); ++k) {
      const Nanoseconds between = slots[k].at - slots[k - 1].at;
      // Both ends of the gap may be late by the wake lateness, and reading a frame may wait for
      // the retrace, hence this tolerance.
      EXPECT_NEAR(double(between.count()), double(Units(1300).count()),
                  double((platform::kRetracePeriod + 2 * lateness).count()))
          << "slot " << k << ", waking " << lateness.count() << " ns late";
    }
  }
}

}  // namespace
}  // namespace viewer
