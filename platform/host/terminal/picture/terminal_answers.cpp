#include "platform/host/terminal/picture/terminal_answers.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::terminal::picture {
namespace {

constexpr char kEsc = '\x1b';
// An answer longer than this is none; the bytes go on to the keyboard.
constexpr std::size_t kMaxAnswer = 256;
constexpr int kMaxValue = 1 << 20;

struct Csi {
  char marker = 0;
  std::vector<int> values;
  char final = 0;
};

Csi ParseCsi(std::string_view body, char final) {
  Csi csi;
  csi.final = final;
  std::size_t i = 0;
  if (!body.empty() && body[0] >= '<' && body[0] <= '?') csi.marker = body[i++];
  csi.values.push_back(0);
  for (; i < body.size(); ++i) {
    if (body[i] == ';') {
      csi.values.push_back(0);
    } else if (body[i] >= '0' && body[i] <= '9') {
      csi.values.back() = std::min(csi.values.back() * 10 + (body[i] - '0'), kMaxValue);
    } else {
      return Csi{};  // not an answer of ours
    }
  }
  return csi;
}

int At(const Csi& csi, std::size_t index) { return index < csi.values.size() ? csi.values[index] : 0; }

// True when `csi` answers one of the questions; its content is then in `answers`.
bool TakeCsiAnswer(const Csi& csi, TerminalAnswers& answers) {
  if (csi.marker == '?' && csi.final == 'c') {
    answers.complete = true;
    answers.sixel = std::find(csi.values.begin(), csi.values.end(), 4) != csi.values.end();
    return true;
  }
  if (csi.marker == '?' && csi.final == 'S' && csi.values.size() >= 2) {
    const bool success = At(csi, 1) == 0;
    if (success && At(csi, 0) == 1) answers.colorRegisters = At(csi, 2);
    if (success && At(csi, 0) == 2) answers.sixelLimit = {At(csi, 2), At(csi, 3)};
    return true;
  }
  if (csi.marker == 0 && csi.final == 't' && csi.values.size() == 3 && (At(csi, 0) == 4 || At(csi, 0) == 6)) {
    (At(csi, 0) == 4 ? answers.textArea : answers.cell) = {At(csi, 2), At(csi, 1)};
    return true;
  }
  return false;
}

// The length of the CSI sequence at the start of `text` (which begins with ESC [), 0 when it
// is not complete yet, npos when it is no sequence.
std::size_t CsiLength(std::string_view text) {
  for (std::size_t i = 2; i < text.size() && i < kMaxAnswer; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x40 && c <= 0x7E) return i + 1;
    if (c < 0x20 || c > 0x3F) return std::string_view::npos;
  }
  return text.size() < kMaxAnswer ? 0 : std::string_view::npos;
}

// The same for a kitty answer, ESC _ G ... ESC backslash.
std::size_t ApcLength(std::string_view text) {
  if (text.size() > 2 && text[2] != 'G') return std::string_view::npos;
  const std::size_t end = text.find("\x1b\\", 2);
  if (end != std::string_view::npos) return end + 2;
  return text.size() < kMaxAnswer ? 0 : std::string_view::npos;
}

}  // namespace

void AnswerReader::Feed(std::string_view bytes, TerminalAnswers& answers, std::string& typed) {
  pending_ += bytes;
  std::string_view text = pending_;
  while (!text.empty()) {
    if (text[0] != kEsc || text.size() < 2) {
      if (text[0] == kEsc) break;  // the rest of a sequence may follow
      typed += text[0];
      text.remove_prefix(1);
      continue;
    }
    const bool csi = text[1] == '[';
    const bool apc = text[1] == '_';
    const std::size_t length = csi ? CsiLength(text) : apc ? ApcLength(text) : std::string_view::npos;
    if (length == 0) break;
    if (length == std::string_view::npos) {
      typed += text[0];
      text.remove_prefix(1);
      continue;
    }
    const std::string_view sequence = text.substr(0, length);
    bool answer = false;
    if (csi) {
      answer = TakeCsiAnswer(ParseCsi(sequence.substr(2, length - 3), sequence.back()), answers);
    } else {  // kitty's: "OK" after the keys, or an error
      const std::size_t semicolon = sequence.find(';');
      answers.kitty = answers.kitty || (semicolon != std::string_view::npos &&
                                        sequence.substr(semicolon + 1).starts_with("OK"));
      answer = true;
    }
    if (!answer) typed += sequence;
    text.remove_prefix(length);
  }
  pending_.erase(0, pending_.size() - text.size());
}

std::string AnswerReader::TakeRest() { return std::exchange(pending_, {}); }

}  // namespace platform::terminal::picture
