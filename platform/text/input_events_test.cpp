#include "platform/text/input_events.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

std::vector<KeyCode> Keys(Keyboard& keyboard) {
  std::vector<KeyCode> keys;
  while (const std::optional<KeyCode> key = keyboard.Take()) keys.push_back(*key);
  return keys;
}

// Keys go in as they come; each delivery stops after one mouse report, so a press and its
// release that arrived together reach the driver in two polls.
TEST(InputQueue, DeliversKeysAndOneMouseReportAPoll) {
  Keyboard keyboard;
  MouseDriver mouse;
  mouse.Install(3);
  InputQueue input;
  for (const InputEvent& event : std::vector<InputEvent>{KeyEvent{1}, KeyEvent{2}, MouseEvent{1, 80, 16},
                                                         KeyEvent{3}, MouseEvent{0, 88, 16}}) {
    input.Add(event);
  }
  EXPECT_EQ(input.Deliver(keyboard, mouse), (Delivery{.delivered = true}));
  EXPECT_EQ(Keys(keyboard), (std::vector<KeyCode>{1, 2}));
  EXPECT_EQ(mouse.buttons(), 1);
  EXPECT_EQ(mouse.x(), 80);
  EXPECT_EQ(input.Deliver(keyboard, mouse), (Delivery{.delivered = true}));
  EXPECT_EQ(Keys(keyboard), (std::vector<KeyCode>{3}));
  EXPECT_EQ(mouse.buttons(), 0);
  EXPECT_EQ(mouse.x(), 88);
  EXPECT_TRUE(input.Empty());
  EXPECT_EQ(input.Deliver(keyboard, mouse), Delivery{});
}

// A report whose buttons are as they were moves the pointer and leaves the buttons alone.
TEST(InputQueue, AReportOfTheSameButtonsOnlyMoves) {
  Keyboard keyboard;
  MouseDriver mouse;
  mouse.Install(3);
  mouse.HostButtons(1);
  const std::uint64_t before = mouse.version();
  InputQueue input;
  input.Add(MouseEvent{1, 40, 40});
  input.Deliver(keyboard, mouse);
  EXPECT_EQ(mouse.version(), before + 1) << "one change: the move";
}

// A resize and a close reach no device: the delivery tells the host; Drop takes keys and
// reports out unseen but still tells them.
TEST(InputQueue, ResizeAndCloseAreLeftToTheHostAndDropKeepsThem) {
  Keyboard keyboard;
  MouseDriver mouse;
  InputQueue input;
  input.Add(ResizeEvent{});
  input.Add(KeyEvent{7});
  input.Add(CloseEvent{});
  EXPECT_EQ(input.Deliver(keyboard, mouse), (Delivery{.delivered = true, .resized = true, .closed = true}));
  EXPECT_EQ(Keys(keyboard), (std::vector<KeyCode>{7}));
  input.Add(KeyEvent{8});
  input.Add(MouseEvent{1, 0, 0});
  input.Add(ResizeEvent{});
  std::vector<KeyCode> dropped;
  EXPECT_EQ(input.Drop(dropped), (Delivery{.resized = true}));
  EXPECT_EQ(dropped, (std::vector<KeyCode>{8}));
  EXPECT_TRUE(keyboard.Empty());
  EXPECT_EQ(mouse.buttons(), 0);
  EXPECT_TRUE(input.Empty());
}

}  // namespace
}  // namespace platform
