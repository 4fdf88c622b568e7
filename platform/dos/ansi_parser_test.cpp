/*
 * Checks the escape-sequence parser at two levels. The first two tests query the byte classes and
 * the transition table directly, with no parser state involved. The others feed whole strings
 * through a parser and inspect the sequence it has collected, which stays readable after dispatch
 * until the next ESC clears it.
 */
#include "platform/dos/ansi_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::dos {
namespace {

TEST(AnsiParserTest, ClassifiesEveryByte) {
  struct Range {
    int first, last;
    ByteClass expected;
  };
  // The ranges join without gaps or overlaps from 00h to FFh, so a change to any byte's class
  // fails here.
  const Range ranges[] = {
      {0x00, 0x06, ByteClass::Other},       {0x07, 0x0A, ByteClass::Control},
      {0x0B, 0x0C, ByteClass::Other},       {0x0D, 0x0D, ByteClass::Control},
      {0x0E, 0x1A, ByteClass::Other},       {0x1B, 0x1B, ByteClass::Esc},
      {0x1C, 0x1F, ByteClass::Other},       {0x20, 0x21, ByteClass::Intermediate},
      {0x22, 0x22, ByteClass::QuoteDouble}, {0x23, 0x26, ByteClass::Intermediate},
      {0x27, 0x27, ByteClass::QuoteSingle}, {0x28, 0x2F, ByteClass::Intermediate},
      {0x30, 0x39, ByteClass::Digit},       {0x3A, 0x3A, ByteClass::Private},
      {0x3B, 0x3B, ByteClass::Semicolon},   {0x3C, 0x3F, ByteClass::Private},
      {0x40, 0x5A, ByteClass::Final},       {0x5B, 0x5B, ByteClass::Bracket},
      {0x5C, 0x7E, ByteClass::Final},       {0x7F, 0xFF, ByteClass::Other},
  };
  for (const Range& r : ranges) {
    // An int counter lets the last range end; an 8-bit one would wrap from FFh to 0 and loop on.
    for (int b = r.first; b <= r.last; ++b) EXPECT_EQ(ClassOf(static_cast<std::uint8_t>(b)), r.expected) << b;
  }
}

// Every state leaves on ESC for a new sequence, except inside a quoted string; from every
// sequence state outside a string a control code or a high code drops the sequence.
TEST(AnsiParserTest, EscapeAndStrayBytesLeaveEverySequenceState) {
  const ParserState sequenceStates[] = {ParserState::Escape, ParserState::CsiEntry, ParserState::CsiParam,
                                        ParserState::CsiIntermediate, ParserState::CsiIgnore};
  for (ParserState state : sequenceStates) {
    EXPECT_EQ(TransitionFor(state, ByteClass::Esc).next, ParserState::Escape);
    EXPECT_EQ(TransitionFor(state, ByteClass::Esc).action, ParserAction::Clear);
    for (ByteClass stray : {ByteClass::Control, ByteClass::Other}) {
      EXPECT_EQ(TransitionFor(state, stray).next, ParserState::Ground);
      EXPECT_EQ(TransitionFor(state, stray).action, ParserAction::Reprocess);
    }
  }
  EXPECT_EQ(TransitionFor(ParserState::QuoteDouble, ByteClass::Esc).next, ParserState::QuoteDouble);
  // The closing quote returns to the parameters, so a final byte can still complete the sequence.
  EXPECT_EQ(TransitionFor(ParserState::QuoteDouble, ByteClass::QuoteDouble).next, ParserState::CsiParam);
  EXPECT_EQ(TransitionFor(ParserState::QuoteDouble, ByteClass::QuoteSingle).next, ParserState::QuoteDouble);
  EXPECT_EQ(TransitionFor(ParserState::QuoteSingle, ByteClass::QuoteSingle).next, ParserState::CsiParam);
}

// Uses a fresh parser for each string and expects exactly one dispatch, so a dropped or split
// sequence fails even if its fields look right.
CsiSequence ParseOne(const std::string& bytes) {
  AnsiParser parser;
  int dispatched = 0;
  for (char c : bytes) dispatched += parser.Feed(static_cast<std::uint8_t>(c)) == ParserOutput::Dispatch;
  EXPECT_EQ(dispatched, 1) << bytes;
  return parser.sequence();
}

TEST(AnsiParserTest, CollectsBoundedParameters) {
  const CsiSequence empty = ParseOne("\x1b[m");
  EXPECT_EQ(empty.count, 0);
  EXPECT_EQ(empty.final, 'm');
  // The first semicolon leaves parameter 0 empty and raises the count to 2; the second raises it
  // to 3 with nothing after it.
  const CsiSequence gaps = ParseOne("\x1b[;5;H");
  EXPECT_EQ(gaps.count, 3);
  EXPECT_EQ(gaps.Param(0), 0);
  EXPECT_EQ(gaps.Param(1), 5);
  EXPECT_EQ(gaps.Param(2), 0);
  EXPECT_EQ(gaps.Param(3), 0) << "beyond the count";
  // The cap applies after every digit, so the value never exceeds 9999 and the next multiplication
  // by ten cannot overflow.
  const CsiSequence huge = ParseOne("\x1b[123456789012345678901234567890;10000;9999A");
  EXPECT_EQ(huge.Param(0), kMaxParameterValue);
  EXPECT_EQ(huge.Param(1), kMaxParameterValue);
  EXPECT_EQ(huge.Param(2), 9999);
  std::string many = "\x1b[";
  // Forty numbers take 114 bytes in all, below the 256-byte limit that would drop the sequence.
  // Number 16 fills the last slot, and 17 to 40 are discarded.
  for (int i = 1; i <= 40; ++i) many += std::to_string(i) + ";";
  const CsiSequence bounded = ParseOne(many + "m");
  EXPECT_EQ(bounded.count, kMaxParameters);
  EXPECT_EQ(bounded.Param(kMaxParameters - 1), kMaxParameters);
  const CsiSequence marked = ParseOne("\x1b[=7l");
  EXPECT_EQ(marked.privateMarker, '=');
  EXPECT_EQ(marked.Param(0), 7);
  EXPECT_TRUE(ParseOne("\x1b[0;\"a\"p").flagged);
}

TEST(AnsiParserTest, NewSequenceForgetsTheOldOne) {
  AnsiParser parser;
  // The first sequence leaves three parameters behind; the second ESC must clear them, or J would
  // be dispatched with a count of 3.
  for (char c : std::string("\x1b[1;2;3m\x1b[")) parser.Feed(static_cast<std::uint8_t>(c));
  EXPECT_EQ(parser.Feed('J'), ParserOutput::Dispatch);
  EXPECT_EQ(parser.sequence().count, 0);
  EXPECT_EQ(parser.state(), ParserState::Ground);
}

}  // namespace
}  // namespace platform::dos
