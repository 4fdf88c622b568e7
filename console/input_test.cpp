/*
 * Checks the input side of the console: key codes turned into texts, the key poll and the mouse
 * services. The tests either put keys straight into the keyboard buffer or script them on the
 * host, where they arrive only through a wait. Counting those waits shows that polling loops give
 * the host time without waiting twice in a pass.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/key_text.h"
#include "tests/support/console_rig.h"

namespace console {
namespace {

using namespace platform::keys;
using test_support::ConsoleRig;

TEST(KeyTextTest, CharacterOrZeroAndScanCode) {
  // The explicit length 2 is needed because the literals begin with a zero character; without it
  // the string would be empty. In "\0G" the G is simply scan code 47h.
  const std::pair<platform::KeyCode, std::string> cases[] = {
      // clang-format off
      {kEnter, "\r"},           {kEscape, "\x1b"},          {kBackspace, "\x08"},
      {platform::KeyForCharacter('a'), "a"},                {kHome, std::string("\0G", 2)},
      {kUp, std::string("\0H", 2)},                         {kPageUp, std::string("\0I", 2)},
      {kLeft, std::string("\0K", 2)},                       {kRight, std::string("\0M", 2)},
      {kEnd, std::string("\0O", 2)},                        {kDown, std::string("\0P", 2)},
      {kPageDown, std::string("\0Q", 2)},                   {kF1, std::string("\0;", 2)},
      // clang-format on
      {platform::MakeKey(0x48, 0xE0), std::string("\0H", 2)},  // the separate cursor block
      {platform::MakeKey(0, 0xE0), "\xE0"},                    // Alt+224 on the keypad
  };
  for (const auto& [key, text] : cases) EXPECT_EQ(KeyText(key), text) << std::hex << key;
}

// A wait for input ends with nothing only when something else woke the host (a signal, a
// resize): the script's empty polls.
TEST(PollKeyTest, AnEmptyPollWaitsOnceForInputThenLooksAgain) {
  ConsoleRig rig;
  rig.host.Pause(std::chrono::milliseconds(1));
  EXPECT_EQ(PollKey(rig.console), "");
  EXPECT_EQ(rig.host.awaitCount(), 1);
  // The key is still in the script when the poll finds the buffer empty, so it can only come from
  // the wait inside that same call.
  rig.host.Press(kLeft);
  EXPECT_EQ(PollKey(rig.console), std::string("\0K", 2));  // arrived during the wait
  EXPECT_EQ(rig.host.awaitCount(), 2);
  rig.machine.keyboard.Push(kEnter);
  EXPECT_EQ(PollKey(rig.console), "\r");
  EXPECT_EQ(rig.host.awaitCount(), 2);  // a waiting key is taken at once
}

// A lone Ctrl+Break makes the buffer non-empty, so the poll takes it without waiting and returns
// an empty text. With 'y' behind it, one call skips the break and returns the 'y'.
TEST(PollKeyTest, CtrlBreakIsDiscarded) {
  ConsoleRig rig;
  rig.machine.keyboard.Push(kCtrlBreak);
  EXPECT_EQ(PollKey(rig.console), "");
  rig.machine.keyboard.Push(kCtrlBreak);
  rig.machine.keyboard.Push(platform::KeyForCharacter('y'));
  EXPECT_EQ(PollKey(rig.console), "y");
  EXPECT_TRUE(rig.machine.keyboard.Empty());
}

TEST(MouseTest, WithoutADriverNothingHappens) {
  ConsoleRig rig;
  // The 7s show that the services write zeros themselves when there is no driver, even with a host
  // button down.
  std::int16_t buttons = 7, x = 7, y = 7, count = 7;
  MouseReset(rig.console, count);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(rig.console.mousePresent);
  rig.machine.mouse.HostButtons(1);
  MouseShow(rig.console);
  MouseSetPosition(rig.console, 16, 16);
  MouseStatus(rig.console, buttons, x, y);
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(rig.machine.mouse.visibility(), -1);
}

TEST(MouseTest, WithADriverTheServicesReachIt) {
  ConsoleRig rig;
  rig.machine.mouse.Install(3);
  std::int16_t buttons = 0, x = 0, y = 0, count = 0;
  MouseReset(rig.console, count);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(rig.console.mousePresent);
  // The pointer counter is -1 after the reset. Two hides take it to -3, so it needs three shows to
  // reach 0 and become visible. A fourth show leaves it at 0, which is why one hide is then
  // enough.
  MouseHide(rig.console);
  MouseHide(rig.console);
  MouseShow(rig.console);
  EXPECT_FALSE(rig.machine.mouse.PointerVisible());
  MouseShow(rig.console);
  EXPECT_FALSE(rig.machine.mouse.PointerVisible());  // the reset left it hidden
  MouseShow(rig.console);
  EXPECT_TRUE(rig.machine.mouse.PointerVisible());
  MouseShow(rig.console);
  MouseHide(rig.console);
  EXPECT_FALSE(rig.machine.mouse.PointerVisible());  // show never raised it above 0
  MouseSetPosition(rig.console, 232, 136);
  rig.machine.mouse.HostButtons(5);
  MouseStatus(rig.console, buttons, x, y);
  EXPECT_EQ(buttons, 5);
  EXPECT_EQ(x, 232);
  EXPECT_EQ(y, 136);
}

// A status call waits only if nothing has waited and the mouse has not changed since the previous
// status call. The first key poll and the five passes make 6 waits. The first status call of the
// last loop adds none, giving 5 + 1, and the other four bring the total to 10, within the 11
// scripted pauses.
TEST(MouseTest, APollLoopWaitsOncePerPassAndAStatusLoopAloneStillWaits) {
  ConsoleRig rig;
  rig.machine.mouse.Install(2);
  std::int16_t buttons = 0, x = 0, y = 0, count = 0;
  MouseReset(rig.console, count);
  for (int wait = 0; wait < 11; ++wait) rig.host.Pause(std::chrono::milliseconds(1));
  MouseStatus(rig.console, buttons, x, y);  // news since the reset: no wait
  EXPECT_EQ(rig.host.awaitCount(), 0);
  PollKey(rig.console);
  for (int pass = 1; pass <= 5; ++pass) {
    MouseStatus(rig.console, buttons, x, y);
    PollKey(rig.console);
    EXPECT_EQ(rig.host.awaitCount(), 1 + pass);
  }
  for (int poll = 1; poll <= 5; ++poll) {  // the first follows the key poll's wait
    MouseStatus(rig.console, buttons, x, y);
    EXPECT_EQ(rig.host.awaitCount(), 5 + poll);
  }
}

TEST(MouseTest, AStatusLoopSeesTheButtonReleasedByTheHost) {
  ConsoleRig rig;
  rig.machine.mouse.Install(2);
  std::int16_t buttons = 0, x = 0, y = 0, count = 0;
  MouseReset(rig.console, count);
  rig.host.SetMouseButtons(1).After(std::chrono::milliseconds(50)).SetMouseButtons(0);
  int polls = 0;
  do {
    MouseStatus(rig.console, buttons, x, y);
    // The first status may come before the host has delivered the press, so a zero on poll 1 does
    // not end the loop. The limit of 1000 turns a release that is never seen into a failure
    // instead of a hang.
    ++polls;
  } while ((buttons != 0 || polls == 1) && polls < 1000);
  EXPECT_EQ(buttons, 0);
  EXPECT_LT(polls, 1000);
}

}  // namespace
}  // namespace console
