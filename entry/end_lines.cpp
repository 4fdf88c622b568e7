/*
 * Wraps text for a terminal, filling each row with words until the next one would not fit. Widths
 * count UTF-8 characters, not bytes, so a long word is cut between characters.
 */
#include "entry/end_lines.h"

#include <algorithm>

namespace entry {
namespace {

constexpr std::string_view kEraseToRowEnd = "\x1b[K";

// One column per character: the bytes that do not continue a UTF-8 character.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

std::size_t Columns(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

// The bytes of the first `columns` characters of `text`.
std::size_t BytesOfColumns(std::string_view text, std::size_t columns) {
  // Stops where the next character starts, so continuation bytes stay with their own: 2 columns of
  // "aéb" are 3 bytes.
  std::size_t at = 0;
  for (std::size_t counted = 0; at < text.size(); ++at) {
    if (StartsCharacter(text[at]) && counted++ == columns) break;
  }
  return at;
}

void EndRow(std::string& out, std::string_view row) {
  out += row;
  out += kEraseToRowEnd;
  out += '\n';
}

}  // namespace

std::string EndLines(std::string_view text, bool onTerminal, std::size_t width) {
  if (!onTerminal) return std::string(text) + "\n";
  std::string out;
  std::string row;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    std::string_view word = text.substr(at, end - at);
    at = end;
    if (!row.empty() && Columns(row) + 1 + Columns(word) > width) {
      EndRow(out, row);
      row.clear();
    }
    // The row is empty here, as a word this long has just ended it. At width 4, "abcdefghij" gives
    // "abcd" and "efgh"; "ij" begins the next row.
    for (; Columns(word) > width; word.remove_prefix(BytesOfColumns(word, width))) {
      EndRow(out, word.substr(0, BytesOfColumns(word, width)));
    }
    if (!row.empty()) row += ' ';
    row += word;
  }
  // Runs even when no word was found, so blank text still gives one erased row.
  EndRow(out, row);
  return out;
}

}  // namespace entry
