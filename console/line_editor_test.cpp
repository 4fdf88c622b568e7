/*
 * Checks the line editor in two stages: which action a key code is given, and what a sequence of
 * keys leaves in the line, the position and the insert mode. Most editing tests go through the
 * Edit helper, which starts from an empty line and classifies and applies one key at a time. Runs
 * of several keys are handed to ApplyWritingKeys directly, since Edit never forms one.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <vector>

namespace console {
namespace {

using namespace platform::keys;
using platform::CodeOf;
using platform::KeyCode;
using platform::KeyForCharacter;
using platform::Modifier;
using platform::NamedKey;

// Pairs named keys and control characters with the action expected of both, so that kHome and
// character 11, for instance, must agree. Ignore and Refuse are kept apart because only a refused
// key is reported back to the caller as such.
TEST(ClassifyKeyTest, KeysAndTheirControlCharacterEquivalents) {
  struct Case {
    KeyCode key;
    EditAction action;
  };
  const Case cases[] = {
      // clang-format off
      {kEnter, EditAction::Enter},          {kBackspace, EditAction::Backspace},
      {kTab, EditAction::Tab},              {kEscape, EditAction::Erase},
      {kDelete, EditAction::Delete},        {kInsert, EditAction::ToggleInsert},
      {kLeft, EditAction::Left},            {kRight, EditAction::Right},
      {kHome, EditAction::Home},            {kEnd, EditAction::End},
      {kCtrlLeft, EditAction::WordLeft},    {kCtrlRight, EditAction::WordRight},
      {kCtrlEnd, EditAction::DeleteToEnd},  {kCtrlBreak, EditAction::Break},
      // clang-format on
      {KeyForCharacter(3), EditAction::Break},
      {KeyForCharacter(2), EditAction::WordLeft},       // Ctrl+B
      {KeyForCharacter(6), EditAction::WordRight},      // Ctrl+F
      {KeyForCharacter(11), EditAction::Home},          // Ctrl+K
      {KeyForCharacter(14), EditAction::End},           // Ctrl+N
      {KeyForCharacter(5), EditAction::DeleteToEnd},    // Ctrl+E
      {KeyForCharacter(21), EditAction::Erase},         // Ctrl+U
      {KeyForCharacter(18), EditAction::ToggleInsert},  // Ctrl+R
      {KeyForCharacter(10), EditAction::Ignore},        // Ctrl+J
      {KeyForCharacter(7), EditAction::Refuse},         // Ctrl+G
      {KeyForCharacter(12), EditAction::Refuse},        // Ctrl+L
      {KeyForCharacter(20), EditAction::Refuse},        // Ctrl+T, not named
      // clang-format off
      {kF1, EditAction::Ignore},            {kF11, EditAction::Ignore},
      {kF12, EditAction::Ignore},           {CodeOf(NamedKey::F10, Modifier::None), EditAction::Ignore},
      {kShiftF1, EditAction::Refuse},       {kShiftF12, EditAction::Refuse},
      {kUp, EditAction::Refuse},            {kDown, EditAction::Refuse},
      {kPageUp, EditAction::Refuse},        {kPageDown, EditAction::Refuse},
      {kCtrlHome, EditAction::Refuse},      {platform::AltKeyForLetter('a'), EditAction::Refuse},
      // clang-format on
      {platform::MakeKey(0x4B, 0xE0), EditAction::Left},  // the enhanced keyboard's cursor block
  };
  for (const Case& c : cases) {
    // The key code is printed in hexadecimal on failure, where the scan code and the character are
    // easier to tell apart.
    EXPECT_EQ(ClassifyKey(c.key).action, c.action) << std::hex << c.key;
  }
}

// Control characters without an editing action are typed like letters. The list includes 0xE0,
// which marks a cursor key when it comes with such a key's scan code but is ordinary text here.
TEST(ClassifyKeyTest, OtherCharactersAreTyped) {
  for (int character :
       {1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26, 28, 29, 30, 31, 32, int{'a'}, int{'"'}, 127, 0xE0, 0xFF}) {
    const EditKey key = ClassifyKey(KeyForCharacter(static_cast<std::uint8_t>(character)));
    EXPECT_EQ(key.action, EditAction::Character) << character;
    // A char may be signed, so 0xE0 could read as -32; the cast brings it back to 224 before the
    // comparison.
    EXPECT_EQ(static_cast<std::uint8_t>(key.character), character);
  }
}

// Feeds keys the way the answer reader does, one at a time.
EditState Edit(std::string_view typed, std::vector<KeyCode> keys, int* refused = nullptr) {
  // Typing begins in overwrite mode at position 0, which for an empty line is also its end, so the
  // typed text is simply appended.
  EditState state;
  std::vector<KeyCode> all;
  // Going through an unsigned byte keeps characters above 127 from turning into negative values.
  for (char c : typed) all.push_back(KeyForCharacter(static_cast<std::uint8_t>(c)));
  all.insert(all.end(), keys.begin(), keys.end());
  for (KeyCode code : all) {
    const EditKey key = ClassifyKey(code);
    // The same split any caller has to make: ApplyKey has no case for Character or Tab and would
    // take them as moves that change nothing.
    const EditResult result =
        WritesCharacters(key.action) ? ApplyWritingKeys(state, std::span(&key, 1)) : ApplyKey(state, key);
    // Adds to the caller's count without resetting it, and counts refused typed characters as well
    // as refused keys.
    if (refused && result == EditResult::Refused) ++*refused;
  }
  return state;
}

// Each case types its text, presses its keys and compares both line and position. An added X makes
// the mode or position visible: in "left switches insert off" it replaces c and gives "abX", where
// insert mode would have given "abXc". In "backspace keeps insert on" the line is "ac" at position
// 1 before X, so inserting gives "aXc" and overwriting would give "aX".
TEST(LineEditorTest, KeysEditTheLine) {
  const KeyCode x = KeyForCharacter('X');
  struct Case {
    const char* name;
    std::string_view typed;
    std::vector<KeyCode> keys;
    std::string line;
    std::size_t position;
  };
  // Tab cases cover both modes. From position 3 of "abcdefghij" a Tab writes 5 blanks: overwriting
  // replaces d to h and keeps the length at 10, while inserting moves them along and gives 15.
  // Word left over punctuation goes from 7 to 5, the start of "cd", and then over "-", the blank
  // and the comma to 0.
  const Case cases[] = {
      {"overwrite", "abc", {kLeft, kLeft, x}, "aXc", 2},
      {"insert", "abc", {kLeft, kLeft, kInsert, x}, "aXbc", 2},
      {"backspace", "abc", {kLeft, kBackspace}, "ac", 1},
      {"backspace at 0 removes the first byte", "abc", {kHome, kBackspace}, "bc", 0},
      {"backspace on an empty line", "", {kBackspace}, "", 0},
      {"del", "abc", {kHome, kDelete}, "bc", 0},
      {"del at the end", "abc", {kDelete}, "abc", 3},
      {"left at 0", "ab", {kHome, kLeft}, "ab", 0},
      {"right inside", "ab", {kHome, kRight}, "ab", 1},
      {"right at the end appends a blank", "a", {kRight, KeyForCharacter('b')}, "a b", 3},
      {"end", "abc", {kHome, kEnd}, "abc", 3},
      {"ctrl+end", "abcdef", {kHome, kRight, kRight, kCtrlEnd}, "ab", 2},
      {"escape", "abc", {kEscape}, "", 0},
      {"ctrl+u", "abc", {KeyForCharacter(21), x}, "X", 1},
      {"tab at 3 appends 5 blanks", "abc", {kTab}, "abc     ", 8},
      {"tab at 0 writes 8", "", {kTab}, "        ", 8},
      {"tab at 8 writes 8", "abcdefgh", {kTab}, "abcdefgh        ", 16},
      {"tab overwrites 3 to 7", "abcdefghij", {kHome, kRight, kRight, kRight, kTab}, "abc     ij", 8},
      {"tab inserts", "abcdefghij", {kHome, kRight, kRight, kRight, kInsert, kTab}, "abc     defghij", 8},
      {"word left", "one two", {kCtrlLeft, x}, "one Xwo", 5},
      {"word left twice", "one two", {kCtrlLeft, kCtrlLeft, x}, "Xne two", 1},
      {"word left over punctuation", "ab, -cd", {kCtrlLeft, kCtrlLeft}, "ab, -cd", 0},
      {"word right", "one two", {kHome, kCtrlRight, x}, "one Xwo", 5},
      {"word right without a next word", "one --", {kHome, kCtrlRight}, "one --", 6},
      {"ctrl+b and ctrl+f",
       "one two",
       {KeyForCharacter(2), KeyForCharacter(2), KeyForCharacter(6)},
       "one two",
       4},
      {"ctrl+k and ctrl+n", "abc", {KeyForCharacter(11), x, KeyForCharacter(14), x}, "XbcX", 4},
      {"ctrl+e", "abc", {kLeft, KeyForCharacter(5)}, "ab", 2},
      {"ctrl+r inserts", "abc", {kHome, KeyForCharacter(18), x}, "Xabc", 1},
      {"left switches insert off", "abc", {kInsert, kLeft, x}, "abX", 3},
      {"backspace keeps insert on", "abc", {kLeft, kInsert, kBackspace, x}, "aXc", 2},
      {"del keeps insert on", "abc", {kHome, kInsert, kDelete, x}, "Xbc", 1},
      {"f1 and up change nothing", "ab", {kF1, kUp, KeyForCharacter(10)}, "ab", 2},
      {"ctrl+a is typed", "a", {KeyForCharacter(1)}, "a\x01", 2},
  };
  for (const Case& c : cases) {
    const EditState state = Edit(c.typed, c.keys);
    EXPECT_EQ(state.line, c.line) << c.name;
    EXPECT_EQ(state.position, c.position) << c.name;
  }
}

// The Left comes before Insert because it would itself switch the mode off. It also leaves the
// position at 1 in "ab", so the key under test has a byte on either side.
TEST(LineEditorTest, InsertModeFollowsTheKeysThatSwitchItOff) {
  for (KeyCode key : {kEnter, kLeft, kRight, kHome, kEnd, kCtrlLeft, kCtrlRight, kCtrlEnd, kEscape,
                      KeyForCharacter(2), KeyForCharacter(6), KeyForCharacter(11), KeyForCharacter(14),
                      KeyForCharacter(5), KeyForCharacter(21)}) {
    EXPECT_FALSE(Edit("ab", {kLeft, kInsert, key}).insert) << std::hex << key;
  }
  // Tab writes through ApplyWritingKeys, which never touches the mode; the others go through
  // ApplyKey and are not in its switch-off set.
  for (KeyCode key : {kBackspace, kDelete, kTab, kF1, kUp}) {
    EXPECT_TRUE(Edit("ab", {kLeft, kInsert, key}).insert) << std::hex << key;
  }
  // A second press undoes the first.
  EXPECT_FALSE(Edit("ab", {kInsert, kInsert}).insert);
}

TEST(LineEditorTest, RefusedKeysLeaveTheLine) {
  int refused = 0;
  const EditState state = Edit("ab", {kUp, kPageDown, KeyForCharacter(7), kF1}, &refused);
  // Up, Page Down and Ctrl+G are refused. F1 is ignored, which comes back as Edited, so it does
  // not count.
  EXPECT_EQ(refused, 3);
  EXPECT_EQ(state.line, "ab");
}

TEST(LineEditorTest, TheLineHoldsAtMost255Bytes) {
  const std::string full(kMaxLineLength, 'x');
  int refused = 0;
  // Three refusals by two routes: the character and the Tab are stopped by the length check in
  // ApplyWritingKeys, the Right by MoveRight, which would have to append a blank.
  EditState state = Edit(full, {KeyForCharacter('y'), kRight, kTab}, &refused);
  EXPECT_EQ(refused, 3);
  EXPECT_EQ(state.line, full);
  EXPECT_EQ(state.position, kMaxLineLength);

  // One byte is written and one overwritten, so the length stays 255 and passes the check.
  state = Edit(full, {kHome, KeyForCharacter('y')}, &refused);  // overwriting does not lengthen
  EXPECT_EQ(state.line, "y" + full.substr(1));
}

TEST(LineEditorTest, AGroupThatWouldPassTheLimitIsDroppedWhole) {
  EditState state = Edit(std::string(250, 'x'), {});
  // 250 and 8 make 258. The first 5 would have fitted, but none of them may be written.
  const std::vector<EditKey> group(8, EditKey{EditAction::Character, 'y'});
  EXPECT_EQ(ApplyWritingKeys(state, group), EditResult::Refused);
  EXPECT_EQ(state.line, std::string(250, 'x'));
  EXPECT_EQ(state.position, 250u);

  // 250 and 5 make exactly 255, which is still allowed. It also shows that the refusal before left
  // the state usable.
  const std::vector<EditKey> fits(5, EditKey{EditAction::Character, 'y'});
  EXPECT_EQ(ApplyWritingKeys(state, fits), EditResult::Edited);
  EXPECT_EQ(state.line, std::string(250, 'x') + "yyyyy");
}

// Break leaves the text alone and only moves the position, here from 0 to 3. The editor keeps no
// ended state, so the Enter after it is handled as usual.
TEST(LineEditorTest, BreakMovesToTheEndOfTheLine) {
  EditState state = Edit("abc", {kHome});
  EXPECT_EQ(ApplyKey(state, ClassifyKey(KeyForCharacter(3))), EditResult::Broke);
  EXPECT_EQ(state.position, 3u);
  EXPECT_EQ(ApplyKey(state, ClassifyKey(kEnter)), EditResult::Ended);
}

}  // namespace
}  // namespace console
