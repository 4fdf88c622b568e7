// The form runner over each role's tables, step by step: every step's blanks must leave
// nothing of the step before in the question and answer fields, so after a step the fields
// hold exactly that step's question lines and answers.
#include "application/role_forms.h"

#include <gtest/gtest.h>

#include "application/test_kit.h"
#include "toolkit/test_rig.h"

namespace application {
namespace {

using testing::WorkedExample;
using toolkit::testing::AttributeOf;
using toolkit::testing::ConsoleRig;

using Rows = std::array<std::string, platform::kTextRows + 1>;  // indexed by row number

void Paint(Rows& rows, int row, int column, const std::string& text) {
  std::string& line = rows.at(static_cast<std::size_t>(row));
  line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  line.resize(platform::kTextColumns, ' ');
}

// The fields as they should stand after `step`: its non-blank writes and its answers.
Rows ExpectedFields(const FormStep& step, const std::vector<std::string>& answers) {
  Rows rows;
  rows.fill(std::string(platform::kTextColumns, ' '));
  for (const ScreenWrite& write : step.writes) {
    if (write.text.find_first_not_of(' ') != std::string::npos) {
      Paint(rows, write.row, write.column, write.text);
    }
  }
  for (std::size_t i = 0; i < step.fields.size(); ++i) {
    Paint(rows, step.fields[i].row, step.fields[i].column, answers.at(i));
  }
  return rows;
}

void WriteConfirmation(ConsoleRig& rig, Role role) {
  console::SetColors(rig.console, 0, 7);
  for (const ScreenWrite& write : std::vector<ScreenWrite>{
           {8, 31, "So...you want to"}, {9, 30, TextsOf(role).confirmLine}, {10, 34, "(yes/no)"},
           {18, 13, "yes"}}) {
    console::MoveCursor(rig.console, write.row, write.column);
    console::WriteText(rig.console, write.text);
  }
}

class FormSteps : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(FormSteps, EachStepErasesTheOneBefore) {
  const WorkedExample& example = GetParam();
  ConsoleRig rig;
  WriteConfirmation(rig, example.role);
  Answers answers;
  const std::vector<FormStep> form = FormOf(example.role);
  ASSERT_EQ(form.size(), kFormSteps);
  for (std::size_t s = 0; s < kFormSteps; ++s) {
    for (const std::string& answer : example.answers[s]) rig.host.Type(answer + "\r");
    RunFormStep(rig.console, answers, form[s]);
    const Rows expected = ExpectedFields(form[s], example.answers[s]);
    for (int row : {7, 8, 9, 10, 11, 17, 18, 19, 20}) {
      EXPECT_EQ(platform::RowText(rig.machine.screen, row), expected.at(static_cast<std::size_t>(row)))
          << "step " << s + 1 << ", row " << row;
    }
  }
  EXPECT_EQ(answers.acrostic4, example.answers[12][3]);
  EXPECT_EQ(rig.Attribute(9, 31), AttributeOf(0, 7));
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, FormSteps, ::testing::ValuesIn(testing::WorkedExamples()), testing::TagOfExample);

// Step 8 blanks only four cells of the step-7 answer, so a longer one keeps its tail.
TEST(FormSteps, LongerAnswerKeepsItsTail) {
  ConsoleRig rig;
  Answers answers;
  const std::vector<FormStep> form = FormOf(Role::artist);
  rig.host.Type("123456\r2\r");
  RunFormStep(rig.console, answers, form[6]);
  RunFormStep(rig.console, answers, form[7]);
  EXPECT_EQ(rig.Text(18, 14, 6), "2   56");
  EXPECT_EQ(answers.yearsBbs, "123456");
  EXPECT_EQ(answers.yearsInRole, "2");
}

TEST(FormSteps, ProgrammersCommitmentIsReadOneColumnLeft) {
  const auto artist = FormOf(Role::artist);
  const auto programmer = FormOf(Role::programmer);
  EXPECT_EQ(artist[11].fields, (std::vector<AnswerField>{{18, 13, &Answers::commitment}}));
  EXPECT_EQ(programmer[11].fields, (std::vector<AnswerField>{{18, 12, &Answers::commitment}}));
}

TEST(Confirmation, OnlyThreeSpellingsAreYes) {
  for (const char* yes : {"YES", "yes", "Yes"}) EXPECT_TRUE(IsConfirmed(yes)) << yes;
  for (const char* no : {"y", "Y", "yES", "yEs", "no", "", "yes ", "YESS"}) {
    EXPECT_FALSE(IsConfirmed(no)) << no;
  }
}

}  // namespace
}  // namespace application
