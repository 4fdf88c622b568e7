// A line a program says on a terminal it has just given back, below the last screen it left
// there: broken between words to the screen's width, and each row cleared beyond its text, so
// that no word is split by the terminal's own wrap and no old text stands beside it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::terminal {

inline constexpr std::size_t kScreenColumns = 80;

// `text` as rows of at most `width` columns, each ending in the erase to the row's end and a
// line feed; the blanks where a row ends go, the others stay, and a word longer than a row is
// cut at the row's end. Not on a terminal: `text` and a line feed.
std::string EndLines(std::string_view text, bool onTerminal, std::size_t width = kScreenColumns);

// What the program and its libraries wrote to standard error while the terminal was raw: each
// line as EndLines says it on the terminal (a carriage return before its line feed dropped);
// nothing for nothing.
std::string HeldEndLines(std::string_view held);

}  // namespace platform::terminal
