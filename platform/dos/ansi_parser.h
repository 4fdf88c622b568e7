// The byte-level reader of the ANSI.SYS escape sequences: it splits console output into
// glyphs, teletype controls and complete CSI sequences (ESC [ params final). The transitions
// are one table of (state, byte class) -> (next state, action); what a sequence does is left to
// the console device. Parameters are bounded: at most kMaxParameters, each at most
// kMaxParameterValue, and a sequence longer than kMaxSequenceBytes is dropped.
#pragma once

#include <array>
#include <cstdint>

namespace platform::dos {

inline constexpr int kMaxParameters = 16;
inline constexpr int kMaxParameterValue = 9999;
inline constexpr int kMaxSequenceBytes = 256;

enum class ParserState : std::uint8_t {
  Ground,
  Escape,
  CsiEntry,
  CsiParam,
  CsiIntermediate,
  CsiIgnore,
  QuoteDouble,  // inside a "string" of a keyboard re-assignment
  QuoteSingle,  // inside a 'string'
};

enum class ByteClass : std::uint8_t {
  Control,  // BEL, BS, TAB, LF, CR: what the teletype acts on
  Other,    // every other code below 20h, 7Fh and 80h-FFh: glyphs outside a sequence
  Esc,
  Bracket,  // [
  Digit,
  Semicolon,
  Private,  // = ? < > :
  QuoteDouble,
  QuoteSingle,
  Intermediate,  // 20h-2Fh but the quotes
  Final,         // 40h-7Eh but [
};
inline constexpr int kByteClasses = 11;

enum class ParserAction : std::uint8_t {
  None,
  Print,      // a glyph
  Execute,    // a teletype control
  Clear,      // a new sequence begins
  Param,      // a digit of the current parameter
  NextParam,  // ; ends the current parameter
  Private,    // the private marker after [
  Flag,       // an intermediate byte or a quoted string: no sequence the device knows
  Dispatch,   // the final byte: the sequence is complete
  Reprocess,  // the byte cannot be in a sequence: drop the sequence, take the byte afresh
};

struct Transition {
  ParserState next;
  ParserAction action;
};

ByteClass ClassOf(std::uint8_t byte);
Transition TransitionFor(ParserState state, ByteClass byteClass);

// A complete CSI sequence. A missing parameter reads as 0.
struct CsiSequence {
  std::array<int, kMaxParameters> params{};
  int count = 0;  // parameters given (an empty sequence has none)
  char privateMarker = 0;
  bool flagged = false;  // had intermediate bytes or a string
  char final = 0;
  int Param(int index) const { return index < count ? params[index] : 0; }
};

// What the device does with a byte.
enum class ParserOutput : std::uint8_t { Nothing, Print, Execute, Dispatch };

class AnsiParser {
 public:
  ParserOutput Feed(std::uint8_t byte);
  const CsiSequence& sequence() const { return sequence_; }
  ParserState state() const { return state_; }

 private:
  ParserOutput Perform(ParserAction action, std::uint8_t byte);
  void AddDigit(std::uint8_t digit);
  void NextParam();

  ParserState state_ = ParserState::Ground;
  CsiSequence sequence_;
  int paramIndex_ = 0;
  int sequenceBytes_ = 0;
};

}  // namespace platform::dos
