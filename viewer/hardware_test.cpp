/*
 * Checks the viewer's hardware services against a scripted host whose simulated clock moves only
 * when a test advances it or a wait runs. Each test builds a fresh rig at a chosen time of day,
 * mostly a given timer cycle into tick 1000, calls a service and compares the result, the time
 * that passed and the host's await count. The clock tests program the timer first, except the one
 * that shows why they must.
 */
#include "viewer/hardware.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/host/scripted/scripted_host.h"
#include "platform/vga/retrace.h"

namespace viewer {
namespace {

using platform::Nanoseconds;

// The first moment of timer input cycle `cycle` after midnight.
Nanoseconds AtCycle(std::int64_t cycle) {
  // Rounds up, so that the cycle has begun at the returned nanosecond; rounding down could land in
  // the cycle before. The product fits 64 bits up to about 9.2 billion cycles, some 140,000 ticks,
  // so this serves only times early in the day.
  return Nanoseconds{(cycle * 1'000'000'000 + platform::kTimerInputHz - 1) / platform::kTimerInputHz};
}

// The order of the members matters: the host is constructed on the machine, and the hardware holds
// references to the members above it. The time of day sets the tick count, while Now() starts at 0
// whatever that time is.
struct Rig {
  explicit Rig(Nanoseconds timeOfDay = std::chrono::hours(12))
      : host(machine, platform::SimulatedClock(timeOfDay)) {}
  platform::Machine machine;
  platform::ScriptedHost host;
  platform::dos::FileServices files;
  Hardware hardware{.machine = machine, .host = host, .files = files};
  Nanoseconds Now() const { return host.clock().Monotonic(); }
};

// Tick 1000 gives 1000 * 256 = 256,000, and the fraction is the high byte negated modulo 256: 0xFF
// gives 1, 0x01 gives 255, 0x00 gives 0. Only the low 24 bits of the tick count survive the shift,
// so 0x1000005 counts as 5. The last count is not wrapped at the day's end.
TEST(FineClock, ComposesTheTickCountAndTheLatchedHighByte) {
  struct Case {
    std::uint32_t ticks;
    std::uint8_t high;
    std::int32_t value;
  };
  const Case cases[] = {
      {1000, 0x80, 256'128}, {1000, 0xFF, 256'001},       {1000, 0x01, 256'255},
      {1000, 0x00, 256'000}, {0x100'0005, 0x00, 5 * 256}, {1'573'042, 0x00, 402'698'752},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FineClockValue(c.ticks, c.high), c.value) << c.ticks << " " << int(c.high);
}

TEST(FineClock, ReadsTheTimerItProgrammedAcrossOneTick) {
  struct Case {
    std::int64_t phase;  // cycles into tick 1000
    std::int32_t value;
  };
  // The fraction is 0 in the last 256 cycles of a tick, when the high byte has fallen to 0.
  const Case cases[] = {{0, 256'000},      {1, 256'001},      {256, 256'001},   {257, 256'002},
                        {65'280, 256'255}, {65'281, 256'000}, {65'536, 256'256}};
  // At phase 256 the count is 65,280, high byte 0xFF, fraction 1; one cycle later it is 65,279,
  // high byte 0xFE, fraction 2.
  for (const Case& c : cases) {
    Rig rig(AtCycle(1000 * platform::kCyclesPerTick + c.phase));
    StartFineTimer(rig.hardware);
    EXPECT_EQ(ReadFineClock(rig.hardware), c.value) << "phase " << c.phase;
  }
}

// In the square wave mode the counter falls by two per cycle, so 40 * 256 cycles into the tick the
// fraction reads 80 instead of 40. The second reading also shows that programming the timer in
// mid-tick leaves its count in step with the tick.
TEST(FineClock, WithoutStartFineTimerTheSquareWaveGivesTheWrongFraction) {
  Rig rig(AtCycle(1000 * platform::kCyclesPerTick + 40 * 256));
  EXPECT_EQ(ReadFineClock(rig.hardware), 256'080);
  StartFineTimer(rig.hardware);
  EXPECT_EQ(ReadFineClock(rig.hardware), 256'040);
}

TEST(FineClock, TheWakeDeadlineIsTheMomentTheClockReachesTheTarget) {
  // Targets with the fractions 0, 1, 69 and 255; before a fraction of 0 the clock reads the
  // previous tick's fraction 0.
  struct Case {
    std::int32_t target;
    std::int32_t before;
  };
  const Case cases[] = {{256'512, 256'256}, {256'257, 256'256}, {256'325, 256'324}, {256'511, 256'510}};
  for (const auto [target, before] : cases) {
    Rig rig(AtCycle(1000 * platform::kCyclesPerTick + 77));
    StartFineTimer(rig.hardware);
    SetWakeTarget(rig.hardware, target);
    const Nanoseconds deadline = *rig.hardware.wakeDeadline;
    rig.host.simulatedClock().Advance(deadline - rig.Now() - Nanoseconds{1});
    // With the deadline still set, the reading would let the host wait until it, and the clock
    // would no longer stand one nanosecond before the target.
    ClearWakeTarget(rig.hardware);
    EXPECT_EQ(ReadFineClock(rig.hardware), before) << target;
    rig.host.simulatedClock().Advance(Nanoseconds{1});
    EXPECT_EQ(ReadFineClock(rig.hardware), target) << target;
  }
}

// The target's fraction 255 first appears at phase 65,025 and is already past at 65,300, yet the
// clock now reads 256,000, below the target. The next reading that reaches it is 256,256, at the
// start of tick 1001.
TEST(FineClock, InATicksLastCyclesTheDeadlineIsTheNextTick) {
  Rig rig(AtCycle(1000 * platform::kCyclesPerTick + 65'300));
  StartFineTimer(rig.hardware);
  ASSERT_EQ(ReadFineClock(rig.hardware), 256'000);
  SetWakeTarget(rig.hardware, 256'255);
  EXPECT_EQ(*rig.hardware.wakeDeadline - rig.Now(),
            AtCycle(1001 * platform::kCyclesPerTick) - AtCycle(1000 * platform::kCyclesPerTick + 65'300));
}

TEST(FineClock, ATargetTheClockHasReachedNeedsNoWait) {
  struct Case {
    std::int64_t phase;  // cycles into tick 1000
    std::int32_t target;
  };
  // The clock reads 256,001 at phase 77; at phase 65,300 of tick 1001 it reads 256,256, a
  // tick's last cycles reading the fraction 0.
  // clang-format off
  const Case cases[] = {{77, 256'001}, {77, 256'000}, {77, 200}, {77, -32'000},
                        {platform::kCyclesPerTick + 65'300, 256'255}, {platform::kCyclesPerTick + 65'300, 256'256}};
  // clang-format on
  for (const auto [phase, target] : cases) {
    Rig rig(AtCycle(1000 * platform::kCyclesPerTick + phase));
    StartFineTimer(rig.hardware);
    SetWakeTarget(rig.hardware, target);
    // The deadline is the start of the current timer cycle, which may lie slightly before now,
    // hence not an exact comparison.
    EXPECT_LE(*rig.hardware.wakeDeadline, rig.Now()) << phase << " " << target;
    const int awaits = rig.host.awaitCount();
    EXPECT_GE(ReadFineClock(rig.hardware), target) << phase << " " << target;
    EXPECT_EQ(rig.host.awaitCount(), awaits) << "the clock is read at once: " << phase << " " << target;
    EXPECT_EQ(PeekKey(rig.hardware), 0);
    EXPECT_EQ(rig.Now(), Nanoseconds{0}) << "an empty peek does not wait either";
  }
}

TEST(FineClock, ReadingBeforeTheDeadlineLetsTheHostWaitNoLongerThanTheDeadline) {
  Rig rig(AtCycle(1000 * platform::kCyclesPerTick));
  StartFineTimer(rig.hardware);
  // Fraction 10 first appears 10 * 256 - 255 = 2,305 cycles into the tick, a little under 2 ms. No
  // key is scripted, so the wait inside the reading runs to its end.
  SetWakeTarget(rig.hardware, 256'000 + 10);
  const Nanoseconds deadline = *rig.hardware.wakeDeadline;
  EXPECT_EQ(ReadFineClock(rig.hardware), 256'010);
  EXPECT_EQ(rig.Now(), deadline) << "10 units are less than one idle poll";
  const int awaits = rig.host.awaitCount();
  EXPECT_EQ(ReadFineClock(rig.hardware), 256'010);
  EXPECT_EQ(rig.host.awaitCount(), awaits) << "past the deadline the clock is read at once";
}

TEST(Keyboard, PeekLeavesTheKeyAndWaitTakesIt) {
  Rig rig;
  EXPECT_EQ(PeekKey(rig.hardware), 0);
  EXPECT_TRUE(rig.machine.keyboard.Empty());
  EXPECT_EQ(rig.host.awaitCount(), 1) << "an empty peek lets the host take in input";
  EXPECT_EQ(rig.Now(), Nanoseconds{0}) << "outside playback without waiting for it";
  const platform::KeyCode a = platform::KeyForCharacter('a');
  rig.machine.keyboard.Push(a);
  EXPECT_EQ(PeekKey(rig.hardware), a);
  EXPECT_EQ(PeekKey(rig.hardware), a);
  EXPECT_EQ(WaitKey(rig.hardware), a);
  EXPECT_TRUE(rig.machine.keyboard.Empty());
}

TEST(Keyboard, AnEmptyPeekWaitsOnlyUntilTheWakeDeadline) {
  Rig rig;
  rig.hardware.wakeDeadline = rig.Now() + std::chrono::milliseconds(2);
  EXPECT_EQ(PeekKey(rig.hardware), 0);
  EXPECT_EQ(rig.Now(), std::chrono::milliseconds(2));
  EXPECT_EQ(PeekKey(rig.hardware), 0);
  EXPECT_EQ(rig.Now(), std::chrono::milliseconds(2)) << "past the deadline the host only takes in input";
}

TEST(Keyboard, WaitKeyTakesAKeyTypedLater) {
  Rig rig;
  rig.host.At(std::chrono::milliseconds(40)).Press(platform::keys::kEnter);
  EXPECT_EQ(WaitKey(rig.hardware), platform::keys::kEnter);
  EXPECT_EQ(rig.Now(), std::chrono::milliseconds(40));
}

TEST(Retrace, WaitEndsAtTheNextRetraceOrAtOnceInsideOne) {
  Rig rig;
  // A retrace begins at time 0, so this steps just past its end; the next one starts a full period
  // after 0.
  rig.host.simulatedClock().Advance(platform::kRetraceLength + Nanoseconds{5});
  WaitRetrace(rig.hardware);
  EXPECT_EQ(rig.Now(), platform::kRetracePeriod);
  const int awaits = rig.host.awaitCount();
  WaitRetrace(rig.hardware);
  EXPECT_EQ(rig.host.awaitCount(), awaits);
}

TEST(VideoMode, ReadsBackThirteenOnlyWhereGraphicsExist) {
  Rig rig;
  SetVideoMode(rig.hardware, 0x13);
  EXPECT_EQ(GetVideoMode(rig.hardware), 0x03);
  rig.machine.vga.SetGraphicsAvailable(true);
  // Graphics are available by now and the low byte is a valid mode, so only the high byte can be
  // what stops the change.
  SetVideoMode(rig.hardware, 0x0113);
  EXPECT_EQ(GetVideoMode(rig.hardware), 0x03) << "a high byte other than 0 is not the mode set";
  SetVideoMode(rig.hardware, 0x13);
  EXPECT_EQ(GetVideoMode(rig.hardware), 0x13);
  SetVideoMode(rig.hardware, 0x03);
  EXPECT_EQ(GetVideoMode(rig.hardware), 0x03);
}

TEST(Words, ThirtyTwoThousandWordsCoverExactlyTheWholePicture) {
  // The four spare bytes would show a move that runs past 32,000 words, or 320 * 200 = 64,000
  // bytes.
  std::vector<std::uint8_t> target(64'004, 0xAA);
  std::vector<std::uint8_t> source(64'004, 0x11);
  ZeroWords(target, 32'000);
  EXPECT_EQ(std::count(target.begin(), target.end(), 0), 64'000);
  EXPECT_EQ(target[64'000], 0xAA);
  CopyWords(source, target, 32'000);
  EXPECT_EQ(std::count(target.begin(), target.end(), 0x11), 64'000);
  EXPECT_EQ(target[64'000], 0xAA);
  // Two words more clear the spare bytes as well, so the count below finds only what the short
  // copy wrote. Its three source bytes are all copied, the odd one included, because the limit is
  // taken in bytes.
  ZeroWords(target, 32'002);
  CopyWords(std::span(source).first(3), target, 32'000);
  EXPECT_EQ(std::count(target.begin(), target.end(), 0x11), 3) << "stops at the end of the source";
}

}  // namespace
}  // namespace viewer
