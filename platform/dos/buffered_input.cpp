/*
 * Turns one keystroke at a time into an edit of the caller's line, a state and the bytes to echo.
 * Nothing is written to the console or remembered between calls, so the caller keeps the line and
 * outputs the echo.
 */
#include "platform/dos/buffered_input.h"

namespace platform::dos {
namespace {

constexpr std::uint8_t kCtrlC = 0x03;
constexpr std::uint8_t kBackspace = 0x08;
constexpr std::uint8_t kEnter = 0x0D;
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kExtended = 0xE0;  // the enhanced keyboard's own cursor keys

bool IsControl(std::uint8_t character) { return character < 0x20; }

// A control character took two cells of the echo, ^ and its letter.
std::string Erase(std::string& line) {
  if (line.empty()) return "";
  const bool wide = IsControl(static_cast<std::uint8_t>(line.back()));
  line.pop_back();
  return wide ? "\b \b\b \b" : "\b \b";
}

std::string Echo(std::uint8_t character) {
  // Adding 40h gives the letter: 01h becomes A, shown as ^A.
  if (IsControl(character)) return {'^', static_cast<char>(character + '@')};
  return std::string(1, static_cast<char>(character));
}

}  // namespace

InputStep TakeInputKey(std::string& line, KeyCode key, std::size_t lineBytes) {
  const std::uint8_t character = CharacterOf(key);
  if (key == keys::kCtrlBreak || character == kCtrlC) return {LineState::Broken, "^C\r\n"};
  // E0h marks a cursor key when its scan code is nonzero; with scan code 0 it is a character.
  if (character == 0 || (character == kExtended && ScanOf(key) != 0)) return {};
  switch (character) {
    case kEnter: return {LineState::Entered, "\r\n"};
    case kBackspace: return {LineState::Typing, Erase(line)};
    case kEscape: line.clear(); return {LineState::Typing, "\\\r\n"};
    default: break;
  }
  // Tested after the switch, so Enter, Backspace and Escape still work on a full line.
  if (line.size() >= lineBytes) return {LineState::Typing, "\a"};
  line += static_cast<char>(character);
  return {LineState::Typing, Echo(character)};
}

}  // namespace platform::dos
