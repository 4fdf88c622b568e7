#include "platform/host/terminal/end_lines.h"

#include <algorithm>

namespace platform::terminal {
namespace {

constexpr std::string_view kEraseToRowEnd = "\x1b[K";

// One column per character: the bytes that do not continue a UTF-8 character.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

std::size_t Columns(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

// The bytes of the first `columns` characters of `text`.
std::size_t BytesOfColumns(std::string_view text, std::size_t columns) {
  std::size_t at = 0;
  for (std::size_t counted = 0; at < text.size(); ++at) {
    if (StartsCharacter(text[at]) && counted++ == columns) break;
  }
  return at;
}

}  // namespace

// Columns are counted as the text is taken, once: a long word without blanks (a library's
// dump) costs its length, not its length times its rows.
std::string EndLines(std::string_view text, bool onTerminal, std::size_t width) {
  if (!onTerminal) return std::string(text) + "\n";
  width = std::max<std::size_t>(width, 1);
  std::string out;
  std::string row;
  std::size_t rowColumns = 0;
  const auto endRow = [&out, &row, &rowColumns] {
    out += row;
    out += kEraseToRowEnd;
    out += '\n';
    row.clear();
    rowColumns = 0;
  };
  for (std::size_t at = 0, wordAt; (wordAt = text.find_first_not_of(' ', at)) != std::string_view::npos;) {
    const std::size_t end = std::min(text.find(' ', wordAt), text.size());
    const std::string_view blanks = text.substr(at, wordAt - at);
    std::string_view word = text.substr(wordAt, end - wordAt);
    std::size_t wordColumns = Columns(word);
    at = end;
    if (!row.empty() && rowColumns + blanks.size() + wordColumns > width) {
      endRow();  // the blanks where the row ends go
    } else if (!row.empty() || blanks.size() < width) {
      row += blanks;  // between words, or the line's own indent
      rowColumns += blanks.size();
    }
    while (rowColumns + wordColumns > width) {
      const std::size_t room = width - rowColumns;
      const std::size_t cut = BytesOfColumns(word, room);
      row += word.substr(0, cut);
      word.remove_prefix(cut);
      wordColumns -= room;
      endRow();
    }
    row += word;
    rowColumns += wordColumns;
  }
  endRow();
  return out;
}

std::string HeldEndLines(std::string_view held) {
  std::string out;
  while (!held.empty()) {
    std::string_view line = held.substr(0, held.find('\n'));
    held.remove_prefix(std::min(line.size() + 1, held.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    out += EndLines(line, true);
  }
  return out;
}

}  // namespace platform::terminal
