#include "platform/dos/ansi_parser.h"

#include <algorithm>

namespace platform::dos {
namespace {

using S = ParserState;
using A = ParserAction;

constexpr int kStates = 8;

// One row per state, one column per byte class in the order of ByteClass:
//   Control, Other, Esc, Bracket, Digit, Semicolon, Private, QuoteDouble, QuoteSingle,
//   Intermediate, Final.
// Inside a sequence a control or a high code cannot belong to it: the sequence is dropped and
// the byte is taken as if no sequence had begun, so a broken screen file loses no text.
constexpr Transition kTable[kStates][kByteClasses] = {
    // Ground
    // clang-format off
    {{S::Ground, A::Execute}, {S::Ground, A::Print}, {S::Escape, A::Clear}, {S::Ground, A::Print},
     {S::Ground, A::Print}, {S::Ground, A::Print}, {S::Ground, A::Print}, {S::Ground, A::Print},
     {S::Ground, A::Print}, {S::Ground, A::Print}, {S::Ground, A::Print}},
    // clang-format on
    // Escape: ANSI.SYS knew only ESC [
    // clang-format off
    {{S::Ground, A::Reprocess}, {S::Ground, A::Reprocess}, {S::Escape, A::Clear},
     {S::CsiEntry, A::None}, {S::Ground, A::Reprocess}, {S::Ground, A::Reprocess},
     {S::Ground, A::Reprocess}, {S::Ground, A::Reprocess}, {S::Ground, A::Reprocess},
     {S::Ground, A::Reprocess}, {S::Ground, A::Reprocess}},
    // clang-format on
    // CsiEntry
    // clang-format off
    {{S::Ground, A::Reprocess}, {S::Ground, A::Reprocess}, {S::Escape, A::Clear},
     {S::Ground, A::Dispatch}, {S::CsiParam, A::Param}, {S::CsiParam, A::NextParam},
     {S::CsiParam, A::Private}, {S::QuoteDouble, A::Flag}, {S::QuoteSingle, A::Flag},
     {S::CsiIntermediate, A::Flag}, {S::Ground, A::Dispatch}},
    // clang-format on
    // CsiParam
    // clang-format off
    {{S::Ground, A::Reprocess}, {S::Ground, A::Reprocess}, {S::Escape, A::Clear},
     {S::Ground, A::Dispatch}, {S::CsiParam, A::Param}, {S::CsiParam, A::NextParam},
     {S::CsiIgnore, A::None}, {S::QuoteDouble, A::Flag}, {S::QuoteSingle, A::Flag},
     {S::CsiIntermediate, A::Flag}, {S::Ground, A::Dispatch}},
    // clang-format on
    // CsiIntermediate
    // clang-format off
    {{S::Ground, A::Reprocess}, {S::Ground, A::Reprocess}, {S::Escape, A::Clear},
     {S::Ground, A::Dispatch}, {S::CsiIgnore, A::None}, {S::CsiIgnore, A::None},
     {S::CsiIgnore, A::None}, {S::CsiIgnore, A::None}, {S::CsiIgnore, A::None},
     {S::CsiIntermediate, A::None}, {S::Ground, A::Dispatch}},
    // clang-format on
    // CsiIgnore: a malformed sequence, swallowed up to its final byte
    // clang-format off
    {{S::Ground, A::Reprocess}, {S::Ground, A::Reprocess}, {S::Escape, A::Clear},
     {S::Ground, A::None}, {S::CsiIgnore, A::None}, {S::CsiIgnore, A::None},
     {S::CsiIgnore, A::None}, {S::CsiIgnore, A::None}, {S::CsiIgnore, A::None},
     {S::CsiIgnore, A::None}, {S::Ground, A::None}},
    // clang-format on
    // QuoteDouble: every byte up to the closing quote is part of the string
    // clang-format off
    {{S::QuoteDouble, A::None}, {S::QuoteDouble, A::None}, {S::QuoteDouble, A::None},
     {S::QuoteDouble, A::None}, {S::QuoteDouble, A::None}, {S::QuoteDouble, A::None},
     {S::QuoteDouble, A::None}, {S::CsiParam, A::None}, {S::QuoteDouble, A::None},
     {S::QuoteDouble, A::None}, {S::QuoteDouble, A::None}},
    // clang-format on
    // QuoteSingle
    // clang-format off
    {{S::QuoteSingle, A::None}, {S::QuoteSingle, A::None}, {S::QuoteSingle, A::None},
     {S::QuoteSingle, A::None}, {S::QuoteSingle, A::None}, {S::QuoteSingle, A::None},
     {S::QuoteSingle, A::None}, {S::QuoteSingle, A::None}, {S::CsiParam, A::None},
     {S::QuoteSingle, A::None}, {S::QuoteSingle, A::None}},
    // clang-format on
};

}  // namespace

ByteClass ClassOf(std::uint8_t byte) {
  switch (byte) {
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x0A:
    case 0x0D: return ByteClass::Control;
    case 0x1B: return ByteClass::Esc;
    case '[': return ByteClass::Bracket;
    case ';': return ByteClass::Semicolon;
    case '=':
    case '?':
    case '<':
    case '>':
    case ':': return ByteClass::Private;
    case '"': return ByteClass::QuoteDouble;
    case '\'': return ByteClass::QuoteSingle;
    default: break;
  }
  if (byte >= '0' && byte <= '9') return ByteClass::Digit;
  if (byte >= 0x20 && byte <= 0x2F) return ByteClass::Intermediate;
  if (byte >= 0x40 && byte <= 0x7E) return ByteClass::Final;
  return ByteClass::Other;
}

Transition TransitionFor(ParserState state, ByteClass byteClass) {
  return kTable[static_cast<int>(state)][static_cast<int>(byteClass)];
}

ParserOutput AnsiParser::Feed(std::uint8_t byte) {
  const Transition transition = TransitionFor(state_, ClassOf(byte));
  if (transition.action == A::Clear) sequenceBytes_ = 0;
  state_ = transition.next;
  if (state_ != ParserState::Ground && ++sequenceBytes_ > kMaxSequenceBytes) {
    state_ = ParserState::Ground;  // a runaway sequence: dropped, the text after it shows
    return ParserOutput::Nothing;
  }
  return Perform(transition.action, byte);
}

ParserOutput AnsiParser::Perform(ParserAction action, std::uint8_t byte) {
  switch (action) {
    case A::None: return ParserOutput::Nothing;
    case A::Print: return ParserOutput::Print;
    case A::Execute: return ParserOutput::Execute;
    case A::Clear:
      sequence_ = CsiSequence{};
      paramIndex_ = 0;
      return ParserOutput::Nothing;
    case A::Param: AddDigit(byte); return ParserOutput::Nothing;
    case A::NextParam: NextParam(); return ParserOutput::Nothing;
    case A::Private: sequence_.privateMarker = static_cast<char>(byte); return ParserOutput::Nothing;
    case A::Flag: sequence_.flagged = true; return ParserOutput::Nothing;
    case A::Dispatch: sequence_.final = static_cast<char>(byte); return ParserOutput::Dispatch;
    case A::Reprocess: return Feed(byte);
  }
  return ParserOutput::Nothing;
}

// Parameters past the last one kept are read and dropped.
void AnsiParser::AddDigit(std::uint8_t digit) {
  if (paramIndex_ >= kMaxParameters) return;
  sequence_.count = paramIndex_ + 1;
  int& value = sequence_.params[static_cast<std::size_t>(paramIndex_)];
  value = std::min(value * 10 + (digit - '0'), kMaxParameterValue);
}

void AnsiParser::NextParam() {
  if (paramIndex_ >= kMaxParameters) return;
  ++paramIndex_;
  sequence_.count = std::min(paramIndex_ + 1, kMaxParameters);
}

}  // namespace platform::dos
