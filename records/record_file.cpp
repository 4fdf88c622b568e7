/*
 * Splits a record into its lines with one offset that moves forward through the bytes. TakeLine
 * checks a line and moves the offset past it, or returns a problem and leaves it in place;
 * ParseRecord stops at the first problem. DescribeProblem turns a problem into one line of text.
 */
#include "records/record_file.h"

namespace records {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

RecordProblem Problem(std::size_t line, std::size_t offset, std::string what) {
  return {line, offset, std::move(what)};
}

// One line from `at`: its text, and `at` moved past its CR LF; a problem when it is not whole.
std::optional<RecordProblem> TakeLine(std::string_view bytes, std::size_t number, std::size_t& at,
                                      std::string& text) {
  // Tested first, because the next check reads the byte at `at`.
  if (at == bytes.size()) {
    return Problem(number, at, "the file ends after " + std::to_string(number - 1) + " of 13 lines");
  }
  if (bytes[at] != '"') return Problem(number, at, "the line does not begin with a double quote");
  const std::size_t end = bytes.find(kLineEnd, at);
  const std::size_t stray = bytes.find_first_of(kLineEnd, at);
  // In a whole line both searches find the same CR. In "a, CR, b", CR LF they differ: 2 against 5.
  if (stray != end) return Problem(number, stray, "a lone CR or LF inside the line");
  if (end == std::string_view::npos)
    return Problem(number, bytes.size(), "the line is cut short: no CR LF at its end");
  // A line of one quote has `end` at `at + 1`; without the length test that quote would count as
  // both opening and closing, and the length below would wrap.
  if (end < at + 2 || bytes[end - 1] != '"') {
    return Problem(number, end, "the line does not end with a double quote");
  }
  text = std::string(bytes.substr(at + 1, end - at - 2));
  at = end + kLineEnd.size();
  return std::nullopt;
}

}  // namespace

ParsedRecord ParseRecord(std::string_view bytes) {
  ParsedRecord record;
  if (bytes.empty()) {
    record.problem = Problem(0, 0, "the file is empty (a role declined, or nothing written)");
    return record;
  }
  std::size_t at = 0;
  for (std::size_t line = 0; line < kRecordLines; ++line) {
    // Lines read before a problem stay filled in.
    record.problem = TakeLine(bytes, line + 1, at, record.lines[line]);
    if (record.problem) return record;
  }
  if (at != bytes.size()) {
    const std::size_t extra = bytes.size() - at;
    record.problem =
        Problem(0, at, std::to_string(extra) + (extra == 1 ? " byte" : " bytes") + " after the 13th line");
  }
  return record;
}

std::string DescribeProblem(const RecordProblem& problem) {
  std::string where = problem.line == 0 ? "" : "line " + std::to_string(problem.line);
  if (problem.offset) where += (where.empty() ? "byte " : ", byte ") + std::to_string(*problem.offset);
  return where + ": " + problem.what;
}

}  // namespace records
