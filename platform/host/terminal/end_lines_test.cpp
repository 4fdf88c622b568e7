/*
 * Checks how EndLines breaks and clears rows, how HeldEndLines splits held output into such lines,
 * and that a realistic long message comes through with its words whole. The first two compare
 * exact bytes from tables; the last checks properties of the result, so it does not depend on
 * where the breaks fall.
 */
#include "platform/host/terminal/end_lines.h"

#include <gtest/gtest.h>

namespace platform::terminal {
namespace {

struct EndLineCase {
  const char* what;
  std::string text;
  bool onTerminal;
  std::size_t width;
  std::string lines;
};

// In the case of a word longer than a row, x ends its row because the word does not fit behind it.
// The ten letters are then cut into 4, 4 and 2, and the last two still leave room for " y" in a
// row of 4. The accented letters are two bytes each but count as one column.
TEST(EndLines, BrokenBetweenWordsAndEachRowClearedToItsEnd) {
  const EndLineCase cases[] = {
      {"fits", "The record is qorv.art.", true, 80, "The record is qorv.art.\x1b[K\n"},
      {"broken before the word that would cross", "aaa bbb ccc", true, 7, "aaa bbb\x1b[K\nccc\x1b[K\n"},
      {"a word exactly the width", "aaaaaaa b", true, 7, "aaaaaaa\x1b[K\nb\x1b[K\n"},
      {"a word longer than a row is cut", "x aaaaaaaaaa y", true, 4,
       "x\x1b[K\naaaa\x1b[K\naaaa\x1b[K\naa y\x1b[K\n"},
      {"characters, not bytes, are columns", "\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9", true, 4,
       "\xc3\xa9\xc3\xa9\xc3\xa9\x1b[K\n\xc3\xa9\x1b[K\n"},
      {"a long word is cut between characters", "\xc3\xa9\xc3\xa9\xc3\xa9", true, 2,
       "\xc3\xa9\xc3\xa9\x1b[K\n\xc3\xa9\x1b[K\n"},
      {"blanks within a row and the line's indent stay", "  a  b c", true, 4, "  a\x1b[K\nb c\x1b[K\n"},
      {"an indent as wide as a row goes", "    a", true, 4, "a\x1b[K\n"},
      {"a long word after an indent fills the row", " aaaaa", true, 4, " aaa\x1b[K\naa\x1b[K\n"},
      {"no words: one cleared row", "", true, 4, "\x1b[K\n"},
      {"a word over many rows, of characters of two bytes",
       "a " + std::string(20, 'x') + "\xc3\xa9\xc3\xa9 b", true, 8,
       "a\x1b[K\nxxxxxxxx\x1b[K\nxxxxxxxx\x1b[K\nxxxx\xc3\xa9\xc3\xa9 b\x1b[K\n"},
      {"not on a terminal: as it is", "aaa bbb ccc", false, 7, "aaa bbb ccc\n"},
  };
  for (const EndLineCase& c : cases) EXPECT_EQ(EndLines(c.text, c.onTerminal, c.width), c.lines) << c.what;
}

TEST(HeldEndLines, EachLineBrokenAsAnEndLine) {
  // The text up to the last y is 5 + 37 + 1 + 37 = 80 columns, exactly a full row, so only "end"
  // moves to the next one.
  const std::string longLine = "SDL: " + std::string(37, 'x') + " " + std::string(37, 'y') + " end";
  const struct {
    const char* what;
    std::string held;
    std::string lines;
  } cases[] = {
      {"nothing held", "", ""},
      {"a line", "a b\n", "a b\x1b[K\n"},
      {"a last line without its line feed", "a\nb", "a\x1b[K\nb\x1b[K\n"},
      {"a carriage return before the line feed", "a\r\nb\r\n", "a\x1b[K\nb\x1b[K\n"},
      {"an empty line stays", "a\n\nb\n", "a\x1b[K\n\x1b[K\nb\x1b[K\n"},
      {"a line wider than the screen", longLine + "\n",
       "SDL: " + std::string(37, 'x') + " " + std::string(37, 'y') + "\x1b[K\nend\x1b[K\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(HeldEndLines(c.held), c.lines) << c.what;
}

// The record's line as qorvapp says it, broken where the terminal of 80 columns split a word.
TEST(EndLines, TheRecordLineSplitsNoWord) {
  // The path has 57 characters, less than a row, so no word of the line ever has to be cut.
  const std::string path = "/home/applicant/some/folder/deep/enough/to/cross/qorv.art";
  const std::string line =
      "The record is " + path + ", in code page 437: iconv -f CP437 -t UTF-8 " + path + " shows it.";
  const std::string lines = EndLines(line, true);
  std::string joined = lines;
  std::size_t start = 0;
  // The 4 skips the erase sequence and its line feed. The line is plain ASCII, so the bytes
  // between two row ends equal its columns.
  for (std::size_t end; (end = lines.find("\x1b[K\n", start)) != std::string::npos; start = end + 4) {
    EXPECT_LE(end - start, kScreenColumns);
  }
  EXPECT_NE(lines.find("iconv"), std::string::npos);
  // Each row end becomes the one blank dropped there, and the last row end leaves the extra blank
  // expected below. A word split over two rows would gain a blank and fail the comparison.
  for (std::size_t at; (at = joined.find("\x1b[K\n")) != std::string::npos;) joined.replace(at, 4, " ");
  EXPECT_EQ(joined, line + " ");
}

}  // namespace
}  // namespace platform::terminal
