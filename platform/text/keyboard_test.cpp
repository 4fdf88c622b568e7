/*
 * Checks that the keyboard buffer hands keys back in typing order, has no limit at the PC's
 * fifteen keys and answers nullopt when empty.
 */
#include "platform/text/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

TEST(Keyboard, PeekLeavesTheKeyAndTakeRemovesItInTypingOrder) {
  Keyboard keyboard;
  EXPECT_EQ(keyboard.Peek(), std::nullopt);
  EXPECT_EQ(keyboard.Take(), std::nullopt);
  keyboard.Push(KeyForCharacter('a'));
  keyboard.Push(keys::kEnter);
  EXPECT_EQ(keyboard.Peek(), KeyForCharacter('a'));
  // The second Peek shows that the first removed nothing.
  EXPECT_EQ(keyboard.Peek(), KeyForCharacter('a'));
  EXPECT_EQ(keyboard.Size(), 2u);
  EXPECT_EQ(keyboard.Take(), KeyForCharacter('a'));
  EXPECT_EQ(keyboard.Peek(), keys::kEnter);
  EXPECT_EQ(keyboard.Take(), keys::kEnter);
  EXPECT_TRUE(keyboard.Empty());
  EXPECT_EQ(keyboard.Take(), std::nullopt);
}

TEST(Keyboard, APasteLongerThanThePcsFifteenKeysArrivesWhole) {
  Keyboard keyboard;
  std::vector<KeyCode> typed;
  // The characters run from '!' (33) to 'z' (122) and start over after 90, so neighbours differ
  // and a lost or swapped key would show.
  for (int i = 0; i < 100; ++i) typed.push_back(KeyForCharacter(static_cast<std::uint8_t>('!' + i % 90)));
  for (KeyCode key : typed) keyboard.Push(key);
  std::vector<KeyCode> taken;
  while (std::optional<KeyCode> key = keyboard.Take()) taken.push_back(*key);
  EXPECT_EQ(taken, typed);
}

TEST(Keyboard, ClearDropsWhatWaits) {
  Keyboard keyboard;
  keyboard.Push(keys::kEscape);
  keyboard.Push(keys::kUp);
  // Both waiting keys must go, not just the one in front.
  keyboard.Clear();
  EXPECT_TRUE(keyboard.Empty());
  EXPECT_EQ(keyboard.Peek(), std::nullopt);
}

}  // namespace
}  // namespace platform
