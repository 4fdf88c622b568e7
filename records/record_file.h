// A record file as the group receives it: thirteen lines, each a double quote, the text, a
// double quote and CR LF, with nothing before, between or after them. Anything else is told
// apart with what is wrong and where, so a broken file is never shown as a good record.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace records {

inline constexpr std::size_t kRecordLines = 13;

struct RecordProblem {
  std::size_t line = 0;               // 1 to 13; 0 for the file as a whole
  std::optional<std::size_t> offset;  // the byte where it shows, from 0, when one byte does
  std::string what;
};

struct ParsedRecord {
  std::array<std::string, kRecordLines> lines;  // the texts between the quotes, in code page 437
  std::optional<RecordProblem> problem;         // set when the file is not a whole record
};

ParsedRecord ParseRecord(std::string_view bytes);

// "line 4, byte 120: the line is cut short: no CR LF at its end"
std::string DescribeProblem(const RecordProblem& problem);

}  // namespace records
