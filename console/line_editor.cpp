/*
 * Turns key codes into edit actions and applies them to an EditState, with no screen involved. A
 * key goes through ClassifyKey first; WritesCharacters then tells the caller whether it belongs in
 * ApplyWritingKeys, which takes a run of keys, or in ApplyKey, which takes one. The functions
 * share the rule that the position lies between 0 and the line's length, and each edit both needs
 * and restores it. The 255-byte limit is checked before anything is written, because
 * WriteCharacter and WriteTab do not check it themselves.
 */
#include "console/line_editor.h"

#include <algorithm>

#include "console/key_text.h"

namespace console {
namespace {

// Takes nonzero characters only: ClassifyKey sends a key with character 0 to ActionOfScan, and
// here 0 would fall through to Character.
EditAction ActionOfCharacter(std::uint8_t character) {
  switch (character) {
    case 13: return EditAction::Enter;
    case 8: return EditAction::Backspace;
    case 9: return EditAction::Tab;
    case 27: return EditAction::Erase;
    case 3: return EditAction::Break;
    case 2: return EditAction::WordLeft;       // Ctrl+B
    case 6: return EditAction::WordRight;      // Ctrl+F
    case 11: return EditAction::Home;          // Ctrl+K
    case 14: return EditAction::End;           // Ctrl+N
    case 5: return EditAction::DeleteToEnd;    // Ctrl+E
    case 21: return EditAction::Erase;         // Ctrl+U
    case 18: return EditAction::ToggleInsert;  // Ctrl+R
    case 10: return EditAction::Ignore;        // Ctrl+J
    case 7:                                    // Ctrl+G
    case 12:                                   // Ctrl+L
    case 20: return EditAction::Refuse;        // Ctrl+T, named neither way
    default: return EditAction::Character;     // Ctrl+\, Ctrl+], Ctrl+^ and Ctrl+_ (28-31) too
  }
}

// F1 to F10 have consecutive scan codes, so one range covers them; F11 and F12 lie apart and are
// compared singly. Shifted function keys have other scan codes and so end as Refuse.
bool IsFunctionKey(std::uint8_t scan) {
  return (scan >= platform::ScanOf(platform::keys::kF1) &&
          scan <= platform::ScanOf(platform::keys::kF1) + 9) ||
         scan == platform::ScanOf(platform::keys::kF11) || scan == platform::ScanOf(platform::keys::kF12);
}

EditAction ActionOfScan(std::uint8_t scan) {
  using namespace platform::keys;
  if (IsFunctionKey(scan)) return EditAction::Ignore;
  // The scan code goes back into a full key code with character 0, the form in which the named
  // constants can be compared.
  const platform::KeyCode key = platform::MakeKey(scan, 0);
  switch (key) {
    case kHome: return EditAction::Home;
    case kEnd: return EditAction::End;
    case kLeft: return EditAction::Left;
    case kRight: return EditAction::Right;
    case kDelete: return EditAction::Delete;
    case kInsert: return EditAction::ToggleInsert;
    case kCtrlLeft: return EditAction::WordLeft;
    case kCtrlRight: return EditAction::WordRight;
    case kCtrlEnd: return EditAction::DeleteToEnd;
    default: return EditAction::Refuse;
  }
}

// ToggleInsert must stay out of this set: ApplyKey clears the mode before it acts, so the toggle
// could then only switch insert on. Backspace and Delete leave the mode as it is.
bool SwitchesInsertOff(EditAction action) {
  switch (action) {
    case EditAction::Enter:
    case EditAction::Left:
    case EditAction::Right:
    case EditAction::Home:
    case EditAction::End:
    case EditAction::WordLeft:
    case EditAction::WordRight:
    case EditAction::DeleteToEnd:
    case EditAction::Erase: return true;
    default: return false;
  }
}

// Only ASCII letters and digits make words. An underscore or a byte above 127 separates them,
// whatever the locale.
bool IsWordByte(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Skips separators to the left, then the word before them. In "one two", position 7 gives 4, and 4
// gives 0.
std::size_t PreviousWordStart(const std::string& line, std::size_t position) {
  while (position > 0 && !IsWordByte(line[position - 1])) --position;
  while (position > 0 && IsWordByte(line[position - 1])) --position;
  return position;
}

// With no word after the position, the end of the line.
std::size_t NextWordStart(const std::string& line, std::size_t position) {
  while (position < line.size() && IsWordByte(line[position])) ++position;
  while (position < line.size() && !IsWordByte(line[position])) ++position;
  // In "one two", position 0 stops at 3 after the first loop and at 4 after the second.
  return position;
}

void WriteCharacter(EditState& state, char character) {
  // At the end there is no byte to overwrite, so both modes append there.
  if (state.insert || state.position == state.line.size()) {
    state.line.insert(state.position, 1, character);
  } else {
    state.line[state.position] = character;
  }
  ++state.position;
}

void WriteTab(EditState& state) {
  // The first blank is written before the test, so a Tab at position 8 goes on to 16 instead of
  // doing nothing.
  do {
    WriteCharacter(state, ' ');
  } while (state.position % 8 != 0);
}

// The line's length once `keys` are written, worked out without writing them.
std::size_t LengthAfterWriting(const EditState& state, std::span<const EditKey> keys) {
  std::size_t length = state.line.size();
  std::size_t position = state.position;
  for (const EditKey& key : keys) {
    const std::size_t written = key.action == EditAction::Tab ? 8 - position % 8 : 1;
    // The position never passes the length, so the subtraction cannot wrap. Overwriting with a Tab
    // at 8 in a line of 10 writes 8 blanks, 2 of them over old bytes, which gives length 16.
    const std::size_t overwritten = state.insert ? 0 : std::min(written, length - position);
    length += written - overwritten;
    position += written;
  }
  return length;
}

// At position 0 the first byte is removed and the position stays; otherwise the byte to the left
// goes.
void Backspace(EditState& state) {
  if (state.position > 0) {
    state.line.erase(--state.position, 1);
  } else if (!state.line.empty()) {
    state.line.erase(0, 1);
  }
}

EditResult MoveRight(EditState& state) {
  if (state.position < state.line.size()) {
    ++state.position;
  } else if (state.line.size() < kMaxLineLength) {
    WriteCharacter(state, ' ');
  } else {
    // Reached only at the end of a full line, where another blank would pass the limit.
    return EditResult::Refused;
  }
  return EditResult::Edited;
}

EditResult Move(EditState& state, EditAction action) {
  switch (action) {
    case EditAction::Left:
      if (state.position > 0) --state.position;
      return EditResult::Edited;
    case EditAction::Right: return MoveRight(state);
    case EditAction::Home: state.position = 0; return EditResult::Edited;
    case EditAction::End: state.position = state.line.size(); return EditResult::Edited;
    // clang-format off
    case EditAction::WordLeft: state.position = PreviousWordStart(state.line, state.position); return EditResult::Edited;
    case EditAction::WordRight: state.position = NextWordStart(state.line, state.position); return EditResult::Edited;
    // clang-format on
    default: return EditResult::Edited;
  }
}

}  // namespace

EditKey ClassifyKey(platform::KeyCode key) {
  // This step comes first so that a cursor key sent with 0xE0 as its character is taken as the
  // plain key and not as a typed byte.
  key = KeypadEquivalent(key);
  if (key == platform::keys::kCtrlBreak) return {EditAction::Break, 0};
  const std::uint8_t character = platform::CharacterOf(key);
  if (character == 0) return {ActionOfScan(platform::ScanOf(key)), 0};
  const EditAction action = ActionOfCharacter(character);
  // The character is kept only for typed text; other actions carry 0, so equal actions compare
  // equal whichever key gave them.
  return {action, action == EditAction::Character ? static_cast<char>(character) : '\0'};
}

bool WritesCharacters(EditAction action) {
  return action == EditAction::Character || action == EditAction::Tab;
}

EditResult ApplyKey(EditState& state, EditKey key) {
  // Insert goes off before the action runs, even if that action then changes nothing or is
  // refused, such as Right on a full line.
  if (SwitchesInsertOff(key.action)) state.insert = false;
  switch (key.action) {
    case EditAction::Enter: return EditResult::Ended;
    case EditAction::Break: state.position = state.line.size(); return EditResult::Broke;
    case EditAction::Refuse: return EditResult::Refused;
    case EditAction::Backspace: Backspace(state); return EditResult::Edited;
    case EditAction::Delete:
      if (state.position < state.line.size()) state.line.erase(state.position, 1);
      return EditResult::Edited;
    // The position is never past the end, so this only shortens the line or leaves it alone.
    case EditAction::DeleteToEnd: state.line.resize(state.position); return EditResult::Edited;
    case EditAction::Erase:
      state.line.clear();
      state.position = 0;
      return EditResult::Edited;
    case EditAction::ToggleInsert: state.insert = !state.insert; return EditResult::Edited;
    // Ignore also lands here and comes back as Edited with the line and position unchanged.
    default: return Move(state, key.action);
  }
}

EditResult ApplyWritingKeys(EditState& state, std::span<const EditKey> keys) {
  // The whole run is measured before the first write, so nothing has to be undone on refusal.
  if (LengthAfterWriting(state, keys) > kMaxLineLength) return EditResult::Refused;
  for (const EditKey& key : keys) {
    if (key.action == EditAction::Tab) {
      WriteTab(state);
    } else {
      WriteCharacter(state, key.character);
    }
  }
  return EditResult::Edited;
}

}  // namespace console
