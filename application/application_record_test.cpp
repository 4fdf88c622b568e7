/*
 * Compares the record's line texts as plain strings, without a console or a file: first against
 * the worked examples, then with empty answers, then with long answers and ones that hold quotes
 * and commas.
 */
#include "application/application_record.h"

#include <gtest/gtest.h>

#include "tests/support/application/stand_in_kit.h"

namespace application {
namespace {

TEST(RecordLines, WorkedExamples) {
  for (const testing::WorkedExample& example : testing::WorkedExamples()) {
    Answers answers;
    // The outer index is the form step, the inner one the answer cell within it: the tenth,
    // eleventh and thirteenth steps give 2, 3 and 4 answers.
    const auto& a = example.answers;
    answers.handle = a[0][0];
    answers.realName = a[1][0];
    answers.age = a[2][0];
    answers.birthDate = a[3][0];
    answers.abbreviation = a[4][0];
    answers.phone = a[5][0];
    answers.yearsBbs = a[6][0];
    answers.yearsInRole = a[7][0];
    answers.specialty = a[8][0];
    answers.board1 = a[9][0];
    answers.board2 = a[9][1];
    answers.heardOf1 = a[10][0];
    answers.heardOf2 = a[10][1];
    answers.heardOf3 = a[10][2];
    answers.commitment = a[11][0];
    answers.acrostic1 = a[12][0];
    answers.acrostic2 = a[12][1];
    answers.acrostic3 = a[12][2];
    answers.acrostic4 = a[12][3];
    EXPECT_EQ(RecordLines(example.role, answers), example.lines) << TextsOf(example.role).tag;
  }
}

// A form answered with Enter alone everywhere: labels and separators only.
TEST(RecordLines, EmptyAnswersLeaveLabelsAndSeparators) {
  const auto lines = RecordLines(Role::artist, Answers{});
  EXPECT_EQ(lines[0], "Handle: ");
  EXPECT_EQ(lines[8], " specializes in: ");
  EXPECT_EQ(lines[9], " has accounts on  & ");
  // 17 characters before the first board and 3 between the boards; the doubled blank is where
  // board1 would stand.
  EXPECT_EQ(lines[9].size(), 20u);
  EXPECT_EQ(lines[10], " has heard of , , & ");
  EXPECT_EQ(lines[12], "QOrV -- Q O r V");
}

TEST(RecordLines, AnswersAreJoinedUnchanged) {
  Answers answers;
  answers.handle = "a \"b\" c";
  answers.heardOf1 = std::string(255, 'x');
  answers.heardOf2 = std::string(255, 'y');
  answers.heardOf3 = std::string(255, 'z');
  answers.handle = std::string(255, 'h');
  const auto lines = RecordLines(Role::musician, answers);
  // Four answers of 255 make 1020; the fixed text adds 14 before the first name and 2 before each
  // name's two followers, plus 2 for the ampersand and its blank.
  EXPECT_EQ(lines[10].size(), 1040u);
  answers.handle = "a \"b\", c";
  EXPECT_EQ(RecordLines(Role::programmer, answers)[0], "Handle: a \"b\", c");
}

}  // namespace
}  // namespace application
