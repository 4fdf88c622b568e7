#include "platform/dos/console_device.h"

#include <algorithm>
#include <array>

#include "platform/dos/ansi_parser.h"

namespace platform::dos {
namespace {

constexpr std::uint8_t kNormalAttribute = 0x07;
constexpr std::uint8_t kReverseAttribute = 0x70;
constexpr std::uint8_t kBright = 0x08;
constexpr std::uint8_t kBlink = 0x80;
constexpr int kWrapMode = 7;
constexpr int kTabWidth = 8;

// ANSI colour n (black, red, green, yellow, blue, magenta, cyan, white) as a PC colour number.
constexpr std::array<std::uint8_t, 8> kPcColor = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

struct ConsoleDevice::State {
  State(TextScreen& screenIn, Speaker& speakerIn) : screen(screenIn), speaker(speakerIn) {}

  TextScreen& screen;
  Speaker& speaker;
  AnsiParser parser;
  std::uint8_t attribute = kNormalAttribute;
  bool wrap = true;
  int savedRow = 1;
  int savedColumn = 1;

  int Row() const { return screen.cursor().row; }
  int Column() const { return screen.cursor().column; }
  void MoveTo(int row, int column) {
    screen.MoveCursor(std::clamp(row, 1, kTextRows), std::clamp(column, 1, kTextColumns));
  }
  Cell Blank() const { return Cell{' ', attribute}; }

  void Glyph(std::uint8_t code);
  void LineFeed();
  void Tab();
  void Control(std::uint8_t code);
  void Dispatch(const CsiSequence& sequence);

  void CUP(const CsiSequence& sequence);
  void CUU(const CsiSequence& sequence) { MoveTo(Row() - Count(sequence), Column()); }
  void CUD(const CsiSequence& sequence) { MoveTo(Row() + Count(sequence), Column()); }
  void CUF(const CsiSequence& sequence) { MoveTo(Row(), Column() + Count(sequence)); }
  void CUB(const CsiSequence& sequence) { MoveTo(Row(), Column() - Count(sequence)); }
  void SCP();
  void RCP() { MoveTo(savedRow, savedColumn); }
  void ED(const CsiSequence& sequence);
  void EL(const CsiSequence& sequence);
  void SGR(const CsiSequence& sequence);
  void SgrParameter(int value);
  void SM(const CsiSequence& sequence);
  void RM(const CsiSequence& sequence);

  // A move by a missing or zero count moves by one.
  static int Count(const CsiSequence& sequence) { return std::max(sequence.Param(0), 1); }
};

// The BIOS teletype: the glyph at the cursor, then the cursor on, wrapping at once after
// column 80 (or staying on column 80 with wrapping off).
void ConsoleDevice::State::Glyph(std::uint8_t code) {
  screen.Put(Row(), Column(), Cell{code, attribute});
  if (Column() < kTextColumns) {
    MoveTo(Row(), Column() + 1);
  } else if (wrap) {
    MoveTo(Row(), 1);
    LineFeed();
  }
}

void ConsoleDevice::State::LineFeed() {
  if (Row() < kTextRows) {
    MoveTo(Row() + 1, Column());
    return;
  }
  screen.ScrollUp(1, kTextRows, Blank());
}

// DOS expanded a tab into blanks up to the next tab stop (columns 9, 17, ...).
void ConsoleDevice::State::Tab() {
  for (int written = 0; written < kTabWidth; ++written) {
    Glyph(' ');
    if (Column() % kTabWidth == 1) break;
  }
}

void ConsoleDevice::State::Control(std::uint8_t code) {
  switch (code) {
    case 0x07: speaker.Beep(); break;
    case 0x08: MoveTo(Row(), Column() - 1); break;
    case 0x09: Tab(); break;
    case 0x0A: LineFeed(); break;
    case 0x0D: MoveTo(Row(), 1); break;
    default: Glyph(code); break;
  }
}

void ConsoleDevice::State::Dispatch(const CsiSequence& sequence) {
  if (sequence.flagged) return;  // keyboard re-assignment strings and unknown forms
  const bool modeMarker = sequence.privateMarker == '=' || sequence.privateMarker == '?';
  if (sequence.final == 'h' && modeMarker) return SM(sequence);
  if (sequence.final == 'l' && modeMarker) return RM(sequence);
  if (sequence.privateMarker != 0) return;
  switch (sequence.final) {
    case 'H':
    case 'f': return CUP(sequence);
    case 'A': return CUU(sequence);
    case 'B': return CUD(sequence);
    case 'C': return CUF(sequence);
    case 'D': return CUB(sequence);
    case 's': return SCP();
    case 'u': return RCP();
    case 'J': return ED(sequence);
    case 'K': return EL(sequence);
    case 'm': return SGR(sequence);
    default: return;  // 6n, keyboard re-assignment (p) and the rest: never answered
  }
}

void ConsoleDevice::State::CUP(const CsiSequence& sequence) {
  MoveTo(std::max(sequence.Param(0), 1), std::max(sequence.Param(1), 1));
}

void ConsoleDevice::State::SCP() {
  savedRow = Row();
  savedColumn = Column();
}

// 2J clears the screen and homes the cursor; 0J and 1J clear from the cursor to the end or
// from the start to the cursor and leave it in place.
void ConsoleDevice::State::ED(const CsiSequence& sequence) {
  switch (sequence.Param(0)) {
    case 0:
      screen.Fill(Row(), Column(), Row(), kTextColumns, Blank());
      screen.Fill(Row() + 1, 1, kTextRows, kTextColumns, Blank());
      break;
    case 1:
      screen.Fill(1, 1, Row() - 1, kTextColumns, Blank());
      screen.Fill(Row(), 1, Row(), Column(), Blank());
      break;
    case 2:
      screen.Fill(1, 1, kTextRows, kTextColumns, Blank());
      MoveTo(1, 1);
      break;
    default: break;
  }
}

// K erases from the cursor to the end of the line; 1K from its start to the cursor, 2K all of it.
void ConsoleDevice::State::EL(const CsiSequence& sequence) {
  switch (sequence.Param(0)) {
    case 0: screen.Fill(Row(), Column(), Row(), kTextColumns, Blank()); break;
    case 1: screen.Fill(Row(), 1, Row(), Column(), Blank()); break;
    case 2: screen.Fill(Row(), 1, Row(), kTextColumns, Blank()); break;
    default: break;
  }
}

void ConsoleDevice::State::SGR(const CsiSequence& sequence) {
  if (sequence.count == 0) return SgrParameter(0);
  for (int i = 0; i < sequence.count; ++i) SgrParameter(sequence.params[static_cast<std::size_t>(i)]);
}

void ConsoleDevice::State::SgrParameter(int value) {
  const auto set = [this](int mask, int bits) {
    attribute = static_cast<std::uint8_t>((attribute & ~mask) | bits);
  };
  if (value == 0) attribute = kNormalAttribute;
  if (value == 1) set(0, kBright);
  if (value == 5) set(0, kBlink);
  if (value == 7) set(0x77, kReverseAttribute);  // bright and blink stay
  if (value == 8) attribute = 0x00;              // concealed: black on black
  if (value >= 30 && value <= 37) set(0x07, kPcColor[static_cast<std::size_t>(value - 30)]);
  if (value >= 40 && value <= 47) set(0x70, kPcColor[static_cast<std::size_t>(value - 40)] << 4);
}

void ConsoleDevice::State::SM(const CsiSequence& sequence) {
  if (sequence.Param(0) == kWrapMode) wrap = true;
}

void ConsoleDevice::State::RM(const CsiSequence& sequence) {
  if (sequence.Param(0) == kWrapMode) wrap = false;
}

ConsoleDevice::ConsoleDevice(TextScreen& screen, Speaker& speaker)
    : state_(std::make_unique<State>(screen, speaker)) {}

ConsoleDevice::~ConsoleDevice() = default;

void ConsoleDevice::Write(std::string_view bytes) {
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    switch (state_->parser.Feed(byte)) {
      case ParserOutput::Nothing: break;
      case ParserOutput::Print: state_->Glyph(byte); break;
      case ParserOutput::Execute: state_->Control(byte); break;
      case ParserOutput::Dispatch: state_->Dispatch(state_->parser.sequence()); break;
    }
  }
}

void ConsoleDevice::Clear() {
  state_->screen.Fill(1, 1, kTextRows, kTextColumns, state_->Blank());
  state_->screen.MoveCursor(1, 1);
}

void ConsoleDevice::WriteGlyphs(std::string_view codes) {
  for (char c : codes) state_->Glyph(static_cast<std::uint8_t>(c));
}

std::uint8_t ConsoleDevice::attribute() const { return state_->attribute; }

}  // namespace platform::dos
