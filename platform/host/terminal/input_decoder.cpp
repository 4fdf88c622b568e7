#include "platform/host/terminal/input_decoder.h"

#include <algorithm>

#include "platform/host/terminal/key_sequences.h"
#include "platform/text/cp437.h"
#include "platform/text/mouse_driver.h"
#include "platform/text/text_screen.h"

namespace platform::terminal {
namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr std::size_t kMaxParameters = 8;
// Parse holds each number to this after every digit, so the largest step is 9999 * 10 + 9 = 99999
// and an int cannot overflow.
constexpr int kMaxParameter = 9999;
constexpr KeyCode kShiftTab = 0x0F00;
constexpr KeyCode kAltBracket = 0x1A00;

// A CSI or SS3 sequence taken apart: an optional private marker ("<", "?" ...), numbers,
// and whether anything the decoder does not read was in it.
struct Sequence {
  char marker = 0;
  std::array<int, kMaxParameters> values{};
  std::size_t count = 0;
  bool unreadable = false;

  // A missing, empty or zero parameter gives the fallback: for ";5", At(0, 1) is 1 and At(1, 1) is
  // 5.
  int At(std::size_t index, int fallback) const {
    return index < count && values[index] > 0 ? values[index] : fallback;
  }
};

// "1;5" gives the values 1 and 5. A semicolon with no digits before it counts as a parameter of 0,
// while one at the very end adds nothing.
Sequence Parse(std::string_view text) {
  Sequence sequence;
  std::size_t i = 0;
  if (!text.empty() && text[0] >= '<' && text[0] <= '?') sequence.marker = text[i++];
  bool inNumber = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      // A ninth number makes the whole sequence unreadable, since dropping just the surplus could
      // turn it into some other key.
      if (!inNumber && sequence.count == kMaxParameters) return Sequence{0, {}, 0, true};
      if (!inNumber) ++sequence.count;
      int& value = sequence.values[sequence.count - 1];
      value = std::min(value * 10 + (c - '0'), kMaxParameter);
      inNumber = true;
    } else if (c == ';') {
      if (!inNumber && sequence.count < kMaxParameters) ++sequence.count;
      inNumber = false;
    } else {
      // Reading goes on after a stray byte such as ":", so the values may be wrong; callers must
      // test this flag before using them.
      sequence.unreadable = true;
    }
  }
  return sequence;
}

void Push(std::vector<InputEvent>& events, KeyCode key) { events.push_back(KeyEvent{key}); }

// As an ESC followed by a character always gave: Escape, then the character.
void PushAltUnderscore(std::vector<InputEvent>& events) {
  Push(events, keys::kEscape);
  Push(events, KeyForCharacter('_'));
}

// xterm numbers buttons 0 left, 1 middle, 2 right; the PC driver's bits are left, right, middle.
int ButtonBit(int code) {
  // Only the low two bits name a button, so a drag (32 added) maps like a press; 3 means no button
  // and gives no bit.
  switch (code & 3) {
    case 0: return 1;
    case 1: return 4;
    case 2: return 2;
    default: return 0;
  }
}

}  // namespace

void InputDecoder::Feed(std::string_view bytes, Nanoseconds now, std::vector<InputEvent>& events) {
  // This must come before the new bytes: an ESC that has timed out becomes Escape, and a "[A"
  // arriving now is read as typed text.
  Expire(now, events);
  for (char c : bytes) Step(static_cast<unsigned char>(c), events);
  // An empty read does not restart the wait.
  if (!bytes.empty()) lastByte_ = now;
}

void InputDecoder::Expire(Nanoseconds now, std::vector<InputEvent>& events) {
  const std::optional<Nanoseconds> deadline = Deadline();
  if (!deadline || now < *deadline) return;
  // Alt+[ and Alt+Shift+O send the first bytes of a sequence and nothing after them.
  if (state_ == State::Escape) Push(events, keys::kEscape);
  if (state_ == State::Csi && length_ == 0) Push(events, kAltBracket);
  if (state_ == State::Ss3 && length_ == 0) Push(events, AltKeyForLetter('O'));
  if (state_ == State::Apc) PushAltUnderscore(events);
  state_ = State::Ground;
}

std::optional<Nanoseconds> InputDecoder::Deadline() const {
  // A partial UTF-8 character sets no deadline; it waits for the next byte, which completes it or
  // breaks it off.
  if (state_ == State::Ground || state_ == State::Utf8) return std::nullopt;
  return lastByte_ + kEscapeTimeout;
}

void InputDecoder::Step(unsigned char byte, std::vector<InputEvent>& events) {
  switch (state_) {
    case State::Ground: StepGround(byte, events); break;
    case State::Escape: StepEscape(byte, events); break;
    case State::Csi:
    case State::Ss3: StepSequence(byte, events); break;
    case State::LinuxFunction: StepLinuxFunction(byte, events); break;
    case State::LegacyMouse: StepLegacyMouse(byte, events); break;
    case State::Utf8: StepUtf8(byte, events); break;
    case State::Apc:
    case State::ApcAnswer:
    case State::ApcEnd: StepApc(byte, events); break;
  }
}

void InputDecoder::StepGround(unsigned char byte, std::vector<InputEvent>& events) {
  // A paste or a terminal that sends CR LF for Enter gives one Enter, not two.
  const bool lineFeedAfterReturn = byte == '\n' && afterCarriageReturn_;
  // Updated on each byte read here, after the test above has used the old value, so CR LF CR gives
  // two Enters. The flag also outlives a Feed call, which covers a CR LF split between reads.
  afterCarriageReturn_ = byte == '\r';
  if (lineFeedAfterReturn) return;
  if (byte == kEsc) {
    state_ = State::Escape;
  } else if (byte < 0x20 || byte == 0x7F) {
    Push(events, ControlKey(byte));
  } else if (byte < 0x7F) {
    Push(events, KeyForCharacter(byte));
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    StartUtf8(byte);
  }
}

void InputDecoder::StepEscape(unsigned char byte, std::vector<InputEvent>& events) {
  length_ = 0;
  overflow_ = false;
  if (byte == '[') {
    state_ = State::Csi;
  } else if (byte == 'O') {
    state_ = State::Ss3;
  } else if (byte == '_') {
    state_ = State::Apc;
  } else if (byte == kEsc) {
    Push(events, keys::kEscape);
  } else if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) {
    Push(events, AltKeyForLetter(static_cast<char>(byte)));
    state_ = State::Ground;
  } else {
    Push(events, keys::kEscape);
    state_ = State::Ground;
    StepGround(byte, events);
  }
}

void InputDecoder::StepSequence(unsigned char byte, std::vector<InputEvent>& events) {
  // Kept in a local because state_ is reset before the dispatcher is chosen.
  const bool csi = state_ == State::Csi;
  if (csi && length_ == 0 && byte == '[') {
    state_ = State::LinuxFunction;
  } else if (csi && length_ == 0 && byte == 'M') {
    // An SGR report also ends in "M", but by then its "<" and numbers are in the buffer, so
    // length_ tells the two apart.
    state_ = State::LegacyMouse;
  } else if (byte >= 0x20 && byte <= 0x3F && byte != '$') {
    Collect(byte);
  } else if ((byte >= 0x40 && byte <= 0x7E) || byte == '$') {
    state_ = State::Ground;
    // The final byte is used up even when the sequence was too long, so none of it is typed as
    // text.
    if (overflow_) return;
    if (csi)
      DispatchCsi(byte, events);
    else
      DispatchSs3(byte, events);
  } else {
    // Anything else breaks the sequence off; the byte is read on its own.
    state_ = State::Ground;
    StepGround(byte, events);
  }
}

void InputDecoder::StepLinuxFunction(unsigned char byte, std::vector<InputEvent>& events) {
  state_ = State::Ground;
  if (byte >= 'A' && byte <= 'E') {
    // Relies on F1 to F5 being adjacent in NamedKey: "C" is 2 past "A" and gives F3.
    Push(events,
         CodeOf(static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (byte - 'A')), Modifier::None));
  } else if (byte == kEsc) {
    state_ = State::Escape;
  }
}

// Button, column and row, each as a byte 32 higher than its value; button 3 is a release.
void InputDecoder::StepLegacyMouse(unsigned char byte, std::vector<InputEvent>& events) {
  // Any byte value is accepted, as these are coordinates and not text. For " ?2" the values are 0,
  // 31 and 18: left button, column 31, row 18.
  sequence_[length_++] = static_cast<char>(byte);
  if (length_ < 3) return;
  state_ = State::Ground;
  const int code = static_cast<unsigned char>(sequence_[0]) - 32;
  const int column = static_cast<unsigned char>(sequence_[1]) - 32;
  const int row = static_cast<unsigned char>(sequence_[2]) - 32;
  // Code 35 is movement with no button held, not a release, hence the test of bit 32.
  const bool release = (code & 3) == 3 && (code & 32) == 0;
  DispatchMouse(code, column, row, release ? Release::All : Release::None, events);
}

// Only kitty's answers start with G; ESC _ and anything else were Alt+_ and that key.
void InputDecoder::StepApc(unsigned char byte, std::vector<InputEvent>& events) {
  if (state_ == State::Apc && byte != 'G') {
    PushAltUnderscore(events);
    state_ = State::Ground;
    StepGround(byte, events);
  } else if (state_ == State::ApcEnd && byte != '\\') {
    state_ = State::Escape;  // an ESC in the answer ends it and starts what follows
    StepEscape(byte, events);
  } else if (state_ == State::ApcEnd) {
    state_ = State::Ground;
  } else {
    state_ = byte == kEsc ? State::ApcEnd : State::ApcAnswer;
  }
}

// Keeps the payload bits of the lead byte, the number of bytes to come and the smallest value that
// needs this length.
void InputDecoder::StartUtf8(unsigned char byte) {
  state_ = State::Utf8;
  if (byte < 0xE0) {
    utf8Value_ = byte & 0x1F;
    utf8Remaining_ = 1;
    utf8Minimum_ = 0x80;
  } else if (byte < 0xF0) {
    utf8Value_ = byte & 0x0F;
    utf8Remaining_ = 2;
    utf8Minimum_ = 0x800;
  } else {
    utf8Value_ = byte & 0x07;
    utf8Remaining_ = 3;
    utf8Minimum_ = 0x10000;
  }
}

void InputDecoder::StepUtf8(unsigned char byte, std::vector<InputEvent>& events) {
  if ((byte & 0xC0) != 0x80) {
    state_ = State::Ground;
    StepGround(byte, events);
    return;
  }
  utf8Value_ = (utf8Value_ << 6) | (byte & 0x3F);
  if (--utf8Remaining_ > 0) return;
  state_ = State::Ground;
  if (utf8Value_ < utf8Minimum_) return;
  // Characters come as Alt and the keypad gave them, with scan code 0 (ASCII never gets here).
  // One the PC's character set lacks is a key of its own, which the answer editor refuses with
  // a beep, so that nothing typed vanishes without a word.
  const std::optional<std::uint8_t> code = CodeForGlyph(utf8Value_);
  Push(events, code ? MakeKey(0, *code) : keys::kNoCodePageForm);
}

void InputDecoder::Collect(unsigned char byte) {
  if (length_ == kMaxSequence) {
    overflow_ = true;
    return;
  }
  sequence_[length_++] = static_cast<char>(byte);
}

void InputDecoder::DispatchCsi(unsigned char final, std::vector<InputEvent>& events) {
  const Sequence sequence = Parse(std::string_view(sequence_.data(), length_));
  if (sequence.unreadable) return;
  // The values are read directly and not through At, because 0 is a real button code here.
  if (sequence.marker == '<' && (final == 'M' || final == 'm') && sequence.count == 3) {
    DispatchMouse(sequence.values[0], sequence.values[1], sequence.values[2],
                  final == 'm' ? Release::Button : Release::None, events);
    return;
  }
  // Other marked sequences, such as the reply "?1;2c", are not keys.
  if (sequence.marker != 0) return;
  Modifier modifier = ModifierFromParameter(sequence.At(1, 1));
  std::optional<NamedKey> key;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    Modifier implied = Modifier::None;
    key = KeyForTildeNumber(sequence.At(0, 0), implied);
    // rxvt marks Shift with "$" and Ctrl with "^" or "@" in place of "~".
    if (final == '$') implied = Modifier::Shift;
    // These override the modifier found in the number table: "25^" is F3 with Ctrl, not Shift. An
    // explicit modifier parameter still wins below.
    if (final == '^' || final == '@') implied = Modifier::Ctrl;
    if (modifier == Modifier::None) modifier = implied;
  } else if (final >= 'a' && final <= 'd') {
    key = KeyForFinal(static_cast<unsigned char>(final - 'a' + 'A'));  // rxvt's Shift+arrows
  } else if (final == 'Z') {
    Push(events, kShiftTab);
  } else {
    key = KeyForFinal(final);
  }
  if (key) Push(events, CodeOf(*key, modifier));
}

void InputDecoder::DispatchSs3(unsigned char final, std::vector<InputEvent>& events) {
  const Sequence sequence = Parse(std::string_view(sequence_.data(), length_));
  if (sequence.unreadable) return;
  // The last number is the modifier, so both "5P" and "1;5P" after SS3 give Ctrl+F1.
  const Modifier modifier =
      ModifierFromParameter(sequence.count > 0 ? sequence.values[sequence.count - 1] : 1);
  if (const std::optional<NamedKey> key = KeyForFinal(final)) {
    Push(events, CodeOf(*key, modifier));
  } else if (final >= 'a' && final <= 'd') {
    // rxvt's Ctrl+arrows.
    Push(events, CodeOf(*KeyForFinal(static_cast<unsigned char>(final - 'a' + 'A')), Modifier::Ctrl));
  } else if (const std::optional<KeyCode> keypad = KeypadKey(final)) {
    Push(events, *keypad);
  }
}

void InputDecoder::DispatchMouse(int code, int column, int row, Release release,
                                 std::vector<InputEvent>& events) {
  // The wheel (64..67) and the extra buttons (128 and up) have no counterpart on the PC mouse.
  if (code < 0 || (code & (64 | 128))) return;
  const int bit = ButtonBit(code);
  if (release == Release::All) {
    mouseButtons_ = 0;
  } else if (release == Release::Button) {
    mouseButtons_ &= ~bit;
  } else {
    // Buttons add up across reports until released; a move with no button adds 0 and leaves them
    // as they were.
    mouseButtons_ |= bit;
  }
  // Terminal cells count from 1 and mouse units from 0: column 31 gives 8 * 30 = 240.
  const int x = kMouseUnitsPerCell * (std::clamp(column, 1, kTextColumns) - 1);
  const int y = kMouseUnitsPerCell * (std::clamp(row, 1, kTextRows) - 1);
  events.push_back(MouseEvent{mouseButtons_, x, y});
}

}  // namespace platform::terminal
