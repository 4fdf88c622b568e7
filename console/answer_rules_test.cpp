#include "console/answer_rules.h"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(AnswerRulesTest, AcceptedLines) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"  yes ", "yes"},
      {"\" yes \"", " yes "},
      {"\"xyz", "xyz"},    // no closing quote: to the end of the line
      {"xy\"z", "xy\"z"},  // a quote inside a plain answer is ordinary
      {"", ""},
      {"    ", ""},
      {"\t\n  a b  ", "a b"},  // leading tabs and line feeds skipped, inner blanks kept
      {"a\t", "a\t"},          // only blanks are removed at the end
      {"\"a\"  \t\n", "a"},    // blanks, tabs and line feeds may follow the closing quote
      {"\"a,b\"", "a,b"},
      {"\"\"", ""},
      {"a ", "a"},  // Right at the end added a blank
      {"\"a ", "a "},
  };
  for (const auto& [line, answer] : cases) {
    const AnswerResult result = ApplyAnswerRules(line);
    EXPECT_TRUE(result.accepted) << '[' << line << ']';
    EXPECT_EQ(result.answer, answer) << '[' << line << ']';
  }
}

TEST(AnswerRulesTest, LinesWithMoreThanOneAnswerAreRejected) {
  for (std::string_view line : {"a,b", "\"a\"b", ",", "a,", "\"a\" ,", "  ,x", "\"a\"\"b\""}) {
    EXPECT_FALSE(ApplyAnswerRules(line).accepted) << '[' << line << ']';
  }
}

}  // namespace
}  // namespace console
