/*
 * Runs a table of single keystrokes through TakeInputKey and compares the edited line, the state
 * and the echo with the expected ones. Each row starts from its own line, so rows do not depend on
 * one another.
 */
#include "platform/dos/buffered_input.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::dos {
namespace {

struct KeyCase {
  const char* what;
  std::string before;
  KeyCode key;
  std::string after;
  LineState state;
  std::string echo;
};

TEST(TakeInputKey, WhatEachKeyDoesAndEchoes) {
  // Exactly at the default limit of 127 characters, so one more must be refused while the editing
  // keys and the break still act.
  const std::string full(kMaxInputLine, 'z');
  // Rows on the full line expect it back unchanged, except for Backspace: `full.substr(1)` is 126
  // z's, the same as dropping the last one, since the characters are equal.
  const KeyCase cases[] = {
      {"a character", "ab", KeyForCharacter('c'), "abc", LineState::Typing, "c"},
      {"a code above 127", "", MakeKey(0, 0x82), "\x82", LineState::Typing, "\x82"},
      {"Enter", "ab", keys::kEnter, "ab", LineState::Entered, "\r\n"},
      {"Backspace", "ab", keys::kBackspace, "a", LineState::Typing, "\b \b"},
      {"Backspace over ^X", "a\x01", keys::kBackspace, "a", LineState::Typing, "\b \b\b \b"},
      {"Backspace on nothing", "", keys::kBackspace, "", LineState::Typing, ""},
      {"Escape", "wrong", keys::kEscape, "", LineState::Typing, "\\\r\n"},
      {"Ctrl+A", "a", KeyForCharacter(0x01), "a\x01", LineState::Typing, "^A"},
      {"Tab", "", keys::kTab, "\t", LineState::Typing, "^I"},
      {"Ctrl+C", "ab", KeyForCharacter(0x03), "ab", LineState::Broken, "^C\r\n"},
      {"Ctrl+Break", "ab", keys::kCtrlBreak, "ab", LineState::Broken, "^C\r\n"},
      {"Ctrl+C on a full line", full, KeyForCharacter(0x03), full, LineState::Broken, "^C\r\n"},
      {"a cursor key", "ab", keys::kLeft, "ab", LineState::Typing, ""},
      {"a function key", "ab", keys::kF1, "ab", LineState::Typing, ""},
      {"an enhanced cursor key", "ab", MakeKey(0x4B, 0xE0), "ab", LineState::Typing, ""},
      {"code E0h typed on the keypad", "", MakeKey(0, 0xE0), "\xE0", LineState::Typing, "\xE0"},
      {"a character on a full line", full, KeyForCharacter('y'), full, LineState::Typing, "\a"},
      {"a control character on a full line", full, KeyForCharacter(0x01), full, LineState::Typing, "\a"},
      {"Enter on a full line", full, keys::kEnter, full, LineState::Entered, "\r\n"},
      {"Backspace on a full line", full, keys::kBackspace, full.substr(1), LineState::Typing, "\b \b"},
  };
  for (const KeyCase& c : cases) {
    // A copy, because TakeInputKey edits the line in place and the row is const.
    std::string line = c.before;
    const InputStep step = TakeInputKey(line, c.key);
    // The label tells which row failed, as the loop shares these lines.
    EXPECT_EQ(line, c.after) << c.what;
    EXPECT_EQ(step.state, c.state) << c.what;
    EXPECT_EQ(step.echo, c.echo) << c.what;
  }
}

}  // namespace
}  // namespace platform::dos
