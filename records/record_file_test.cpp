/*
 * Feeds ParseRecord whole and damaged records built from numbered lines, and compares the
 * described problem word for word. The offsets expected below follow from the lengths of those
 * lines, so changing their text changes the numbers too.
 */
#include "records/record_file.h"

#include <gtest/gtest.h>

namespace records {
namespace {

std::string Lines(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 1; i <= count; ++i) bytes += "\"Line " + std::to_string(i) + "\"\r\n";
  return bytes;
}

TEST(RecordFile, ThirteenWholeLinesAreARecord) {
  const ParsedRecord record = ParseRecord(Lines(13));
  ASSERT_FALSE(record.problem) << DescribeProblem(*record.problem);
  EXPECT_EQ(record.lines[0], "Line 1");
  EXPECT_EQ(record.lines[12], "Line 13");
  // Quotes inside a line are the line's own, and a line may be empty.
  const ParsedRecord quoted = ParseRecord("\"a \"b\" c\"\r\n\"\"\r\n" + Lines(11));
  ASSERT_FALSE(quoted.problem) << DescribeProblem(*quoted.problem);
  // Only the outer pair of quotes is taken off.
  EXPECT_EQ(quoted.lines[0], "a \"b\" c");
  EXPECT_EQ(quoted.lines[1], "");
}

TEST(RecordFile, AnythingElseSaysWhatIsWrongAndWhere) {
  struct Case {
    std::string bytes;
    std::string said;
  };
  const std::string whole = Lines(13);
  const std::vector<Case> cases = {
      {"", "byte 0: the file is empty (a role declined, or nothing written)"},
      {Lines(4), "line 5, byte 40: the file ends after 4 of 13 lines"},
      {whole.substr(0, 97), "line 10, byte 97: the line is cut short: no CR LF at its end"},
      {whole.substr(0, 100), "line 10, byte 99: a lone CR or LF inside the line"},
      {Lines(2) + "Line 3\"\r\n", "line 3, byte 20: the line does not begin with a double quote"},
      {Lines(2) + "\"Line 3\r\n", "line 3, byte 27: the line does not end with a double quote"},
      {"\"\r\n" + Lines(12), "line 1, byte 1: the line does not end with a double quote"},
      {"\"a\nb\"\r\n" + Lines(12), "line 1, byte 2: a lone CR or LF inside the line"},
      {"\"a\rb\"\r\n" + Lines(12), "line 1, byte 2: a lone CR or LF inside the line"},
      {Lines(12) + "\"Line 13\"\n", "line 13, byte 132: a lone CR or LF inside the line"},
      {whole + "\x1A", "byte 134: 1 byte after the 13th line"},
      {whole + Lines(1), "byte 134: 10 bytes after the 13th line"},
  };
  for (const Case& c : cases) {
    const ParsedRecord record = ParseRecord(c.bytes);
    // ASSERT leaves the test on failure, so the next line never dereferences an empty problem.
    ASSERT_TRUE(record.problem) << c.said;
    EXPECT_EQ(DescribeProblem(*record.problem), c.said);
  }
}

}  // namespace
}  // namespace records
