/*
 * Sets a simulated clock to chosen timer input cycles and checks the BIOS tick count, the timer's
 * mode and the counts read back from channel 0. A case picks its moment through AtCycle, programs
 * a mode with control and data writes, then latches and reads the count. Expected counts follow
 * from how far the moment lies into its tick, not from how long the test runs. The last test
 * checks the conversion from cycles to time against the one from time to cycles.
 */
#include "platform/vga/interval_timer.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The first moment of timer input cycle `cycle` after midnight.
Nanoseconds AtCycle(std::int64_t cycle) {
  // Rounds up: the plain quotient could fall just before the cycle begins and so still count as
  // the cycle before.
  return Nanoseconds{(cycle * 1'000'000'000 + kTimerInputHz - 1) / kTimerInputHz};
}

std::uint16_t LatchAndRead(IntervalTimer& timer) {
  // Control 0x00 latches channel 0, so both bytes come from one moment; the low byte is read
  // first.
  timer.WriteControl(0x00);
  const std::uint8_t low = timer.ReadData();
  const std::uint8_t high = timer.ReadData();
  return static_cast<std::uint16_t>(high << 8 | low);
}

void ProgramRateGenerator(IntervalTimer& timer) {
  // 0x34 asks for channel 0, low byte then high byte, mode 2. A divisor of zero stands for 65,536,
  // the longest count.
  timer.WriteControl(0x34);
  timer.WriteData(0);
  timer.WriteData(0);
}

TEST(BiosTickCount, CountsTicksSinceLocalMidnight) {
  EXPECT_EQ(BiosTickCount(SimulatedClock(Nanoseconds{0})), 0u);
  EXPECT_EQ(BiosTickCount(SimulatedClock(std::chrono::hours(1))), 65'543u);
  EXPECT_EQ(BiosTickCount(SimulatedClock(AtCycle(1000 * kCyclesPerTick))), 1000u);
  EXPECT_EQ(BiosTickCount(SimulatedClock(AtCycle(1000 * kCyclesPerTick - 1))), 999u);
  EXPECT_EQ(BiosTickCount(SimulatedClock(std::chrono::hours(24) - Nanoseconds{1})), 1'573'042u);
}

TEST(IntervalTimer, RateGeneratorFallsOnceThroughTheCountsInEachTick) {
  struct Case {
    std::int64_t phase;
    std::uint16_t count;
  };
  // The count is 65,536 minus the phase. At phase 0 that does not fit in 16 bits and reads as 0;
  // at phase 256 it is 65,280.
  const Case cases[] = {{0, 0}, {1, 65'535}, {256, 65'280}, {65'280, 256}, {65'535, 1}};
  for (const Case& c : cases) {
    SimulatedClock clock(AtCycle(7 * kCyclesPerTick + c.phase));
    IntervalTimer timer(clock);
    ProgramRateGenerator(timer);
    EXPECT_EQ(timer.mode(), 2);
    EXPECT_EQ(LatchAndRead(timer), c.count) << "phase " << c.phase;
  }
}

TEST(IntervalTimer, TheBiosSquareWaveFallsTwiceAsFast) {
  // No control word is written, so this is the state a new timer starts in. Mode 3 counts down by
  // two, so 100 cycles take off 200.
  SimulatedClock clock(AtCycle(5 * kCyclesPerTick + 100));
  IntervalTimer timer(clock);
  EXPECT_EQ(timer.mode(), 3);
  EXPECT_EQ(LatchAndRead(timer), 65'536 - 200);
}

// The 8254 reads mode bits 110 and 111 as modes 2 and 3: the rate generator and the square wave.
TEST(IntervalTimer, ModesSixAndSevenAreTheRateGeneratorAndTheSquareWave) {
  struct Case {
    std::uint8_t control;
    std::uint8_t mode;
    std::uint16_t count;
  };
  const Case cases[] = {
      {0x34, 2, 65'536 - 100},
      {0x3C, 2, 65'536 - 100},  // modes 2 and 6
      {0x36, 3, 65'536 - 200},
      {0x3E, 3, 65'536 - 200},  // modes 3 and 7
  };
  for (const Case& c : cases) {
    SimulatedClock clock(AtCycle(9 * kCyclesPerTick + 100));
    IntervalTimer timer(clock);
    timer.WriteControl(c.control);
    timer.WriteData(0);
    timer.WriteData(0);
    EXPECT_EQ(timer.mode(), c.mode) << int{c.control};
    EXPECT_EQ(LatchAndRead(timer), c.count) << int{c.control};
  }
}

TEST(IntervalTimer, ALatchedCountHoldsUntilBothBytesAreRead) {
  SimulatedClock clock(AtCycle(3 * kCyclesPerTick + 1000));
  IntervalTimer timer(clock);
  ProgramRateGenerator(timer);
  timer.WriteControl(0x00);
  clock.Advance(AtCycle(500));
  timer.WriteControl(0x01);  // a second latch is ignored while the first waits
  // The latched count is 64,536, or 0xFC18: 0x18 is read first, then 0xFC, although the clock
  // moves on in between.
  EXPECT_EQ(timer.ReadData(), (65'536 - 1000) & 0xFF);
  clock.Advance(AtCycle(500));
  EXPECT_EQ(timer.ReadData(), (65'536 - 1000) >> 8);
  // With both bytes read, a new latch takes the present count, 1000 + 500 + 500 cycles into the
  // tick.
  EXPECT_EQ(LatchAndRead(timer), 65'536 - 2000);
}

TEST(IntervalTimer, OtherChannelsAndTheReadBackCommandLeaveChannelZeroAlone) {
  SimulatedClock clock(AtCycle(kCyclesPerTick + 10));
  IntervalTimer timer(clock);
  ProgramRateGenerator(timer);
  // The top two bits pick the target: 10 is channel 2 and 11 the read-back command.
  timer.WriteControl(0xB6);  // channel 2, the speaker
  timer.WriteControl(0xE2);  // read-back
  EXPECT_EQ(timer.mode(), 2);
  EXPECT_EQ(LatchAndRead(timer), 65'526);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(CyclesSinceMidnight, SinceMidnightAtCycleIsTheFirstMomentOfThatCycle) {
  for (std::int64_t cycle : {std::int64_t{1}, std::int64_t{65'536}, kTimerInputHz - 1, kTimerInputHz,
                             kTimerInputHz * 86'399 + 1'193'181}) {
    const Nanoseconds at = SinceMidnightAtCycle(cycle);
    EXPECT_EQ(CyclesSinceMidnight(SimulatedClock(at)), cycle);
    // One nanosecond earlier must still belong to the previous cycle, which shows that the
    // conversion gives the earliest moment and not just one inside the cycle.
    EXPECT_EQ(CyclesSinceMidnight(SimulatedClock(at - Nanoseconds{1})), cycle - 1);
  }
}

}  // namespace
}  // namespace platform
