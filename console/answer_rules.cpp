/*
 * Turns a typed line into one answer: leading spaces are skipped, then a quote in first place
 * selects the quoted reading and anything else the plain one.
 */
#include "console/answer_rules.h"

namespace console {
namespace {

bool IsLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::size_t SkipSpaces(std::string_view line, std::size_t from) {
  while (from < line.size() && IsLeadingSpace(line[from])) ++from;
  return from;
}

AnswerResult QuotedAnswer(std::string_view line, std::size_t quote) {
  const std::size_t close = line.find('"', quote + 1);
  if (close == std::string_view::npos) return {true, std::string(line.substr(quote + 1))};
  const bool endsThere = SkipSpaces(line, close + 1) == line.size();
  // A refused line still carries text: "a"b gives a with accepted false, so accepted has to be
  // tested first.
  return {endsThere, std::string(line.substr(quote + 1, close - quote - 1))};
}

AnswerResult PlainAnswer(std::string_view line, std::size_t start) {
  const std::size_t comma = line.find(',', start);
  std::string_view answer =
      line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
  // Leading spaces are already gone, so npos here means an empty answer, as for a line that is
  // just a comma.
  const std::size_t last = answer.find_last_not_of(' ');
  answer = last == std::string_view::npos ? std::string_view{} : answer.substr(0, last + 1);
  return {comma == std::string_view::npos, std::string(answer)};
}

}  // namespace

AnswerResult ApplyAnswerRules(std::string_view line) {
  const std::size_t start = SkipSpaces(line, 0);
  if (start < line.size() && line[start] == '"') return QuotedAnswer(line, start);
  return PlainAnswer(line, start);
}

}  // namespace console
