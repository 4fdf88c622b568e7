// A plain-text dump of the text screen that tests and harnesses write and the screenshot tool
// reads: 25 lines of 80 cells, each four hex digits (character code, then attribute) with one
// blank between cells, then, only while the hardware cursor is visible, a line
// "cursor ROW COLUMN thin" or "cursor ROW COLUMN half". Every line ends with a line feed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text/text_screen.h"

namespace screenshot {

std::string DumpCells(const platform::TextScreen& screen);

// Reads a dump into a screen whose cursor is hidden unless the dump shows it; on failure
// says where and why in `error`.
std::optional<platform::TextScreen> ParseCells(std::string_view text, std::string& error);

}  // namespace screenshot
