// A line a program says on a terminal it has just given back, below the last screen it left
// there: broken between words to the screen's width, and each row cleared beyond its text, so
// that no word is split by the terminal's own wrap and no old text stands beside it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace entry {

inline constexpr std::size_t kScreenColumns = 80;

// `text` as rows of at most `width` columns, each ending in the erase to the row's end and a
// line feed; a word longer than a row is cut at the row's end. Not on a terminal: `text` and a
// line feed.
std::string EndLines(std::string_view text, bool onTerminal, std::size_t width = kScreenColumns);

}  // namespace entry
