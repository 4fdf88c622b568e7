/*
 * Drives the scripted host through its public calls and checks what reaches the machine and where
 * the simulated clock stands. The tests cover delivery one poll at a time, relative and absolute
 * timing, mouse and beep handling, and the ways a run is ended when waiting leads nowhere. No real
 * time passes, so clock values are mostly compared exactly.
 */
#include "platform/host/scripted/scripted_host.h"

#include <gtest/gtest.h>

#include "platform/program_exit.h"

namespace platform {
namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

struct ScriptedHostTest : ::testing::Test {
  // Declared before the host, which keeps a reference to it: members are built in this order and
  // destroyed in reverse.
  Machine machine;
  ScriptedHost host{machine};
  Nanoseconds Now() const { return host.clock().Monotonic(); }
};

TEST_F(ScriptedHostTest, KeysTypedOneByOneArriveOnePerPoll) {
  host.Type("ab").Press(keys::kEnter);
  for (KeyCode expected : {MakeKey(0x1E, 'a'), MakeKey(0x30, 'b'), keys::kEnter}) {
    // Empty before each wait, which shows that the previous wait brought one key and no more.
    EXPECT_TRUE(machine.keyboard.Empty());
    host.AwaitInput(kIdlePollWait);
    EXPECT_EQ(machine.keyboard.Take(), expected);
  }
  EXPECT_TRUE(host.ScriptDone());
  EXPECT_EQ(Now(), Nanoseconds{0}) << "polls due at once take no time";
}

TEST_F(ScriptedHostTest, TypedAheadKeysArriveInOnePoll) {
  host.TypeAhead("hi\r").Press(keys::kEscape);
  host.AwaitInput(kIdlePollWait);
  // The three typed bytes share one poll, while Escape stays queued in a second one.
  ASSERT_EQ(machine.keyboard.Size(), 3u);
  EXPECT_EQ(machine.keyboard.Take(), MakeKey(0x23, 'h'));
  EXPECT_EQ(machine.keyboard.Take(), MakeKey(0x17, 'i'));
  EXPECT_EQ(machine.keyboard.Take(), keys::kEnter);
  EXPECT_FALSE(host.ScriptDone());
}

TEST_F(ScriptedHostTest, TimedPollAdvancesTheClockByTheWaitOrToItsDueTime) {
  host.After(milliseconds(12)).Press(keys::kEnter);
  // The key is due at 12 ms: two waits of 5 ms reach 10 without it, and the third is cut to 2 ms.
  host.AwaitInput(milliseconds(5));
  EXPECT_EQ(Now(), milliseconds(5));
  EXPECT_TRUE(machine.keyboard.Empty());
  host.AwaitInput(milliseconds(5));
  EXPECT_EQ(Now(), milliseconds(10));
  host.AwaitInput(milliseconds(5));
  EXPECT_EQ(Now(), milliseconds(12)) << "the wait ends when the input arrives";
  EXPECT_EQ(machine.keyboard.Take(), keys::kEnter);
}

TEST_F(ScriptedHostTest, DelaysCountFromThePreviousDeliveryAndAtIsAbsolute) {
  // The pause is delivered at 2 s, the Up key one second after that at 3 s, and the Down key at 10
  // s whatever came before.
  host.Pause(seconds(2)).After(seconds(1)).Press(keys::kUp).At(seconds(10)).Press(keys::kDown);
  host.AwaitInput(minutes(1));
  EXPECT_EQ(Now(), seconds(2));
  EXPECT_TRUE(machine.keyboard.Empty()) << "a clock-only step delivers nothing";
  host.AwaitInput(minutes(1));
  EXPECT_EQ(Now(), seconds(3));
  EXPECT_EQ(machine.keyboard.Take(), keys::kUp);
  host.AwaitInput(minutes(1));
  EXPECT_EQ(Now(), seconds(10));
  EXPECT_EQ(machine.keyboard.Take(), keys::kDown);
}

TEST_F(ScriptedHostTest, OverduePollIsDeliveredWithoutMovingTheClock) {
  host.At(seconds(1)).Press(keys::kF1);
  // The clock is already 4 s past the due time, so the wait has nothing to add.
  host.simulatedClock().Advance(seconds(5));
  host.AwaitInput(kIdlePollWait);
  EXPECT_EQ(Now(), seconds(5));
  EXPECT_EQ(machine.keyboard.Take(), keys::kF1);
}

TEST_F(ScriptedHostTest, MouseEventsMoveThePointerAndSetTheButtons) {
  machine.mouse.Install(2);
  host.MoveMouseToCell(17, 30).Poll({ScriptEvent::Buttons(1), ScriptEvent::MouseTo(100, 50)});
  host.AwaitInput(kIdlePollWait);
  // Cell (17, 30) is 29 columns and 16 rows from the origin; at 8 mouse units a cell that is x 232
  // and y 128.
  EXPECT_EQ(machine.mouse.x(), 232);
  EXPECT_EQ(machine.mouse.y(), 128);
  EXPECT_EQ(machine.mouse.buttons(), 0);
  host.AwaitInput(kIdlePollWait);
  EXPECT_EQ(machine.mouse.buttons(), 1);
  EXPECT_EQ(machine.mouse.x(), 100);
  EXPECT_EQ(machine.mouse.y(), 50);
}

TEST_F(ScriptedHostTest, PresentsAndWaitsCollectTheBeeps) {
  machine.speaker.Beep();
  machine.speaker.Beep();
  host.Present();
  // This beep comes after the present, so only the wait can collect it.
  machine.speaker.Beep();
  host.Pause(milliseconds(1));
  host.AwaitInput(kIdlePollWait);
  EXPECT_EQ(host.beeps(), 3);
  EXPECT_EQ(host.presentCount(), 1);
  EXPECT_EQ(host.awaitCount(), 1);
  EXPECT_EQ(machine.speaker.pendingBeeps, 0);
}

TEST_F(ScriptedHostTest, WaitingPastTheExhaustedScriptEndsTheRun) {
  host.Press(keys::kEnter);
  const auto exit = RunUntilExit([&] {
    for (;;) host.AwaitInput(kIdlePollWait);
  });
  EXPECT_EQ(exit, kScriptExhausted);
  EXPECT_GT(Now(), kDefaultExhaustedLimit);
  // The limit is noticed at the end of a wait, so the clock may overshoot it by part of a wait;
  // the bound leaves room for that.
  EXPECT_LE(Now(), kDefaultExhaustedLimit + 2 * kIdlePollWait);
}

TEST_F(ScriptedHostTest, ExhaustedLimitCanBeShortened) {
  host.SetExhaustedLimit(seconds(1));
  EXPECT_EQ(RunUntilExit([&] {
              for (;;) host.AwaitInput(milliseconds(100));
            }),
            kScriptExhausted);
  // After ten waits exactly 1000 ms have passed, which is not yet over the limit; the eleventh
  // ends the run.
  EXPECT_EQ(Now(), milliseconds(1100));
}

TEST_F(ScriptedHostTest, WaitsOfNoTimeAfterTheScriptStillEndTheRun) {
  EXPECT_EQ(RunUntilExit([&] {
              for (;;) host.AwaitInput(Nanoseconds{0});
            }),
            kScriptExhausted);
  // The clock never moved, so it was the count of empty waits that ended the run, not the time
  // limit.
  EXPECT_EQ(Now(), Nanoseconds{0});
}

TEST_F(ScriptedHostTest, WaitsOfNoTimeBeforeAPendingPollEndTheRun) {
  host.After(seconds(1)).Press(keys::kEnter);
  EXPECT_EQ(RunUntilExit([&] {
              for (;;) host.AwaitInput(Nanoseconds{0});
            }),
            kScriptExhausted);
  EXPECT_EQ(Now(), Nanoseconds{0});
  // The poll outlives the ended run, and a wait with real length still reaches it.
  host.AwaitInput(seconds(1));
  EXPECT_EQ(machine.keyboard.Take(), keys::kEnter);
}

TEST_F(ScriptedHostTest, QueuingMoreInputRestartsTheExhaustedLimit) {
  host.SetExhaustedLimit(seconds(1));
  // Uses up 800 ms of the one-second limit, which would end the run soon if the key did not
  // restart it.
  for (int i = 0; i < 8; ++i) host.AwaitInput(milliseconds(100));
  host.Press(keys::kEnter);
  host.AwaitInput(milliseconds(100));
  EXPECT_EQ(machine.keyboard.Take(), keys::kEnter);
  EXPECT_EQ(RunUntilExit([&] {
              for (;;) host.AwaitInput(milliseconds(100));
            }),
            kScriptExhausted);
  // The key arrives at 800 ms without a delay, then eleven waits of 100 ms are needed to pass the
  // fresh limit.
  EXPECT_EQ(Now(), milliseconds(800 + 1100));
}

TEST(RunUntilExitTest, GivesTheExitCodeOrNothing) {
  EXPECT_EQ(RunUntilExit([] { ExitProgram(3); }), 3);
  EXPECT_EQ(RunUntilExit([] {}), std::nullopt);
}

}  // namespace
}  // namespace platform
