// The form runner over each role's tables, step by step: every step's blanks must leave
// nothing of the step before in the question and answer fields, so after a step the fields
// hold exactly that step's question lines and answers.
#include "application/role_forms.h"

#include <algorithm>
#include <array>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/application/stand_in_kit.h"
#include "tests/support/console_rig.h"

namespace application {
namespace {

using test_support::AttributeOf;
using test_support::ConsoleRig;
using test_support::Mouse;
using testing::WorkedExample;

using Rows = std::array<std::string, platform::kTextRows + 1>;  // indexed by row number

// Overwrites cells from a column counted from 1. Text reaching past the right edge makes the
// string grow, and the resize cuts it back to one screen row. A row outside the array throws.
void Paint(Rows& rows, int row, int column, const std::string& text) {
  std::string& line = rows.at(static_cast<std::size_t>(row));
  line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  line.resize(platform::kTextColumns, ' ');
}

// The fields as they should stand after `step`: its non-blank writes and its answers.
Rows ExpectedFields(const FormStep& step, const std::vector<std::string>& answers) {
  // Starting from blank rows is what makes the comparison strict: anything an earlier step left on
  // the real screen has no counterpart here and shows up as a difference.
  Rows rows;
  rows.fill(std::string(platform::kTextColumns, ' '));
  for (const ScreenWrite& write : step.writes) {
    // Blank writes are skipped rather than painted, so the expectation does not depend on the
    // table's own erasing being right.
    if (write.text.find_first_not_of(' ') != std::string::npos) {
      Paint(rows, write.row, write.column, write.text);
    }
  }
  for (std::size_t i = 0; i < step.fields.size(); ++i) {
    Paint(rows, step.fields[i].row, step.fields[i].column, answers.at(i));
  }
  return rows;
}

// Puts on the screen what AskConfirmation and a typed "yes" leave in the fields, without the form
// screen or the record file, so that the first step has something to erase.
void WriteConfirmation(ConsoleRig& rig, Role role) {
  console::SetColors(rig.console, 0, 7);
  for (const ScreenWrite& write : std::vector<ScreenWrite>{{8, 31, "So...you want to"},
                                                           {9, 30, TextsOf(role).confirmLine},
                                                           {10, 34, "(yes/no)"},
                                                           {18, 13, "yes"}}) {
    console::MoveCursor(rig.console, write.row, write.column);
    console::WriteText(rig.console, write.text);
  }
}

class FormSteps : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(FormSteps, EachStepErasesTheOneBefore) {
  const WorkedExample& example = GetParam();
  // One rig serves all thirteen steps, because each step's blanks are judged against what the step
  // before it left on this same screen.
  ConsoleRig rig{{.mouse = Mouse::Installed}};
  WriteConfirmation(rig, example.role);
  Answers answers;
  const std::vector<FormStep> form = FormOf(example.role);
  ASSERT_EQ(form.size(), kFormSteps);
  for (std::size_t s = 0; s < kFormSteps; ++s) {
    // Answers are queued before the step runs, since RunFormStep reads all its fields before it
    // returns.
    for (const std::string& answer : example.answers[s]) rig.host.Type(answer + "\r");
    RunFormStep(rig.console, answers, form[s]);
    const Rows expected = ExpectedFields(form[s], example.answers[s]);
    // Rows 7 to 11 hold the questions and 17 to 20 the answers. Whole rows are compared, so a
    // leftover is caught in any column.
    for (int row : {7, 8, 9, 10, 11, 17, 18, 19, 20}) {
      EXPECT_EQ(platform::RowText(rig.machine.screen, row), expected.at(static_cast<std::size_t>(row)))
          << "step " << s + 1 << ", row " << row;
    }
  }
  // The thirteenth step has four fields; its last one shows that the answers reached their slots
  // and not just the screen.
  EXPECT_EQ(answers.acrostic4, example.answers[12][3]);
  EXPECT_EQ(rig.AttributeAt(9, 31), AttributeOf(0, 7));
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, FormSteps, ::testing::ValuesIn(testing::WorkedExamples()),
                         testing::TagOfExample);

// Each role's form written out in full, step by step, apart from form_tables.cpp: the writes
// as (row, column) "text" or (row, column) N spaces, then the answer fields as (row, column)
// and the slot's name.
struct WrittenStep {
  const char* writes;
  const char* fields;
};

using WrittenForm = std::array<WrittenStep, kFormSteps>;

// The order of writes within a step matters: in step 1 the 19 blanks at (9, 30) must come before
// the question at (9, 31), or they would erase it. Erasing may take two writes: "How old are you?"
// fills columns 32 to 47 of row 9, and step 4 clears 33 to 48 and then 31 to 34. The raw strings
// need the ~ delimiter because texts such as "(you get two lines!)" contain a closing bracket
// followed by a quote, which would end a plain raw string.
const WrittenForm kArtistForm{{
    {R"~((9, 30) 19 spaces; (9, 31) "What's yo' handle?"; (8, 31) 16 spaces; )~"
     R"~((10, 34) 10 spaces; (18, 12) 4 spaces)~",
     "(18, 6) handle"},
    {R"~((9, 31) 19 spaces; (18, 6) 21 spaces; (8, 33) "What's your"; (9, 34) "real name?")~",
     "(18, 6) realName"},
    {R"~((8, 33) 11 spaces; (9, 34) 10 spaces; (18, 6) 21 spaces; (9, 32) "How old are you?")~",
     "(18, 13) age"},
    {R"~((9, 33) 16 spaces; (18, 13) 11 spaces; (9, 31) 4 spaces; )~"
     R"~((8, 31) "Yo' DOB to verify"; (9, 33) "that please."; (10, 34) "(xx-xx-xx)")~",
     "(18, 11) birthDate"},
    {R"~((8, 31) 17 spaces; (9, 33) 12 spaces; (10, 34) 11 spaces; (18, 11) 11 spaces; )~"
     R"~((8, 31) "Choose a 2-letter"; (9, 31) "abbreviation for"; (10, 34) "yo' handle.")~",
     "(18, 13) abbreviation"},
    {R"~((8, 31) 17 spaces; (9, 31) 16 spaces; (10, 34) 11 spaces; (18, 13) 4 spaces; )~"
     R"~((8, 32) "What's your fone"; (9, 36) "number?"; (10, 32) "(xxx-xxx-xxxx)")~",
     "(18, 9) phone"},
    {R"~((8, 32) 16 spaces; (9, 36) 7 spaces; (10, 32) 14 spaces; (18, 9) 14 spaces; )~"
     R"~((8, 33) "How many years"; (9, 33) "have you been"; (10, 35) "bbs'ing?")~",
     "(18, 14) yearsBbs"},
    {R"~((8, 33) "How many years"; (9, 33) "have you been"; (10, 35) 8 spaces; )~"
     R"~((10, 34) "doing art?"; (18, 14) 4 spaces)~",
     "(18, 14) yearsInRole"},
    {R"~((8, 33) 14 spaces; (9, 33) 13 spaces; (10, 34) 10 spaces; (18, 14) 4 spaces; )~"
     R"~((7, 33) "What kinds of"; (8, 32) "art do you do?"; (9, 31) "(ansi, gif, rip,"; )~"
     R"~((10, 32) "flick, jpg, pcx,"; (11, 33) "etc.)")~",
     "(18, 8) specialty"},
    {R"~((7, 33) 13 spaces; (8, 32) 14 spaces; (9, 31) 16 spaces; (10, 32) 16 spaces; )~"
     R"~((11, 33) 5 spaces; (18, 8) 18 spaces; (8, 31) "Name 2 cool bbs's"; )~"
     R"~((9, 34) "you're on."; (10, 30) "(you get two lines!)")~",
     "(18, 7) board1; (19, 7) board2"},
    {R"~((8, 31) 17 spaces; (9, 34) 10 spaces; (10, 30) 20 spaces; (18, 6) 21 spaces; )~"
     R"~((19, 6) 19 spaces; (8, 32) "Name 3 artists"; (9, 32) "you've heard of."; )~"
     R"~((10, 30) "(you get three lines!)")~",
     "(17, 8) heardOf1; (18, 8) heardOf2; (19, 8) heardOf3"},
    {R"~((8, 32) 14 spaces; (9, 32) 16 spaces; (10, 30) 22 spaces; (17, 8) 16 spaces; )~"
     R"~((18, 8) 19 spaces; (19, 8) 17 spaces; (8, 32) "About how many"; )~"
     R"~((9, 31) "good worx can you"; (10, 31) "dish out per month?")~",
     "(18, 13) commitment"},
    {R"~((8, 32) 14 spaces; (9, 31) 17 spaces; (10, 31) 19 spaces; (18, 13) 5 spaces; )~"
     R"~((8, 33) "And finally,"; (9, 31) "define QOrV for"; (10, 37) "me."; (17, 10) "Q"; )~"
     R"~((18, 10) "O"; (19, 10) "R"; (20, 10) "V")~",
     "(17, 11) acrostic1; (18, 11) acrostic2; (19, 11) acrostic3; (20, 11) acrostic4"},
}};

// Steps equal to the artist's are copied from the table above, which must therefore be defined
// first. The others differ in wording and so in the blanks of the following step: "compose for
// QOrV eh?" is 20 characters, one more than the artist's line, so step 1 clears 20 cells, and
// "good pieces can you" at column 30 makes the last step clear 19 cells from there.
const WrittenForm kMusicianForm{{
    {R"~((9, 30) 20 spaces; (9, 31) "What's yo' handle?"; (8, 31) 16 spaces; )~"
     R"~((10, 33) 11 spaces; (18, 12) 4 spaces)~",
     "(18, 6) handle"},
    kArtistForm[1],
    kArtistForm[2],
    kArtistForm[3],
    kArtistForm[4],
    kArtistForm[5],
    kArtistForm[6],
    {R"~((8, 33) "How many years"; (9, 33) "have you been"; (10, 35) 8 spaces; )~"
     R"~((10, 34) "composing?"; (18, 14) 4 spaces)~",
     "(18, 14) yearsInRole"},
    {R"~((8, 33) 14 spaces; (9, 33) 13 spaces; (10, 34) 10 spaces; (18, 14) 4 spaces; )~"
     R"~((7, 33) "What kinds of"; (8, 31) "music do you do?"; (9, 31) "(voc, wav, rol,"; )~"
     R"~((10, 32) "mod, cmf, snd,"; (11, 33) "etc.)")~",
     "(18, 8) specialty"},
    {R"~((7, 33) 13 spaces; (8, 31) 16 spaces; (9, 31) 15 spaces; (10, 32) 14 spaces; )~"
     R"~((11, 33) 5 spaces; (18, 8) 18 spaces; (8, 31) "Name 2 cool bbs's"; )~"
     R"~((9, 34) "you're on."; (10, 30) "(you get two lines!)")~",
     "(18, 7) board1; (19, 7) board2"},
    kArtistForm[10],
    {R"~((8, 32) 14 spaces; (9, 32) 16 spaces; (10, 30) 22 spaces; (17, 8) 16 spaces; )~"
     R"~((18, 8) 19 spaces; (19, 8) 17 spaces; (8, 32) "About how many"; )~"
     R"~((9, 30) "good pieces can you"; (10, 31) "dish out per month?")~",
     "(18, 13) commitment"},
    {R"~((8, 32) 14 spaces; (9, 30) 19 spaces; (10, 31) 19 spaces; (18, 13) 5 spaces; )~"
     R"~((8, 33) "And finally,"; (9, 31) "define QOrV for"; (10, 37) "me."; (17, 10) "Q"; )~"
     R"~((18, 10) "O"; (19, 10) "R"; (20, 10) "V")~",
     "(17, 11) acrostic1; (18, 11) acrostic2; (19, 11) acrostic3; (20, 11) acrostic4"},
}};

// Step 1 is the musician's because "program for QOrV eh?" is also 20 characters long. The language
// question uses rows 8 to 11 and leaves row 7 alone, so step 10 has no blanks for row 7. The
// commitment answer starts at column 12, and the last step clears nine cells from there.
const WrittenForm kProgrammerForm{{
    kMusicianForm[0],
    kArtistForm[1],
    kArtistForm[2],
    kArtistForm[3],
    kArtistForm[4],
    kArtistForm[5],
    kArtistForm[6],
    {R"~((8, 33) "How many years"; (9, 33) "have you been"; (10, 35) 8 spaces; )~"
     R"~((10, 34) "programming?"; (18, 14) 4 spaces)~",
     "(18, 14) yearsInRole"},
    {R"~((8, 33) 14 spaces; (9, 33) 13 spaces; (10, 34) 10 spaces; (18, 14) 4 spaces; )~"
     R"~((8, 33) "What language"; (9, 30) "do you program in?"; )~"
     R"~((10, 31) "(C, Basic, Pascal,"; (11, 32) "Asm, etc.)")~",
     "(18, 8) specialty"},
    {R"~((8, 33) 13 spaces; (9, 30) 18 spaces; (10, 31) 18 spaces; (11, 32) 10 spaces; )~"
     R"~((18, 8) 18 spaces; (8, 31) "Name 2 cool bbs's"; (9, 34) "you're on."; )~"
     R"~((10, 30) "(you get two lines!)")~",
     "(18, 7) board1; (19, 7) board2"},
    kArtistForm[10],
    {R"~((8, 32) 14 spaces; (9, 32) 16 spaces; (10, 30) 22 spaces; (17, 8) 16 spaces; )~"
     R"~((18, 8) 19 spaces; (19, 8) 17 spaces; (8, 32) "Will you be able"; )~"
     R"~((9, 31) "to program for us"; (10, 31) "when we need you?")~",
     "(18, 12) commitment"},
    {R"~((8, 32) 16 spaces; (9, 31) 17 spaces; (10, 31) 17 spaces; (18, 12) 9 spaces; )~"
     R"~((8, 33) "And finally,"; (9, 31) "define QOrV for"; (10, 37) "me."; (17, 10) "Q"; )~"
     R"~((18, 10) "O"; (19, 10) "R"; (20, 10) "V")~",
     "(17, 11) acrostic1; (18, 11) acrostic2; (19, 11) acrostic3; (20, 11) acrostic4"},
}};

// A member pointer carries no name at run time, so this table supplies one for comparing and for
// readable failures. The confirm answer is absent because the confirmation question reads it, not
// a form step.
constexpr std::array<std::pair<const char*, AnswerSlot>, 19> kSlotNames{{
    {"handle", &Answers::handle},
    {"realName", &Answers::realName},
    {"age", &Answers::age},
    {"birthDate", &Answers::birthDate},
    {"abbreviation", &Answers::abbreviation},
    {"phone", &Answers::phone},
    {"yearsBbs", &Answers::yearsBbs},
    {"yearsInRole", &Answers::yearsInRole},
    {"specialty", &Answers::specialty},
    {"board1", &Answers::board1},
    {"board2", &Answers::board2},
    {"heardOf1", &Answers::heardOf1},
    {"heardOf2", &Answers::heardOf2},
    {"heardOf3", &Answers::heardOf3},
    {"commitment", &Answers::commitment},
    {"acrostic1", &Answers::acrostic1},
    {"acrostic2", &Answers::acrostic2},
    {"acrostic3", &Answers::acrostic3},
    {"acrostic4", &Answers::acrostic4},
}};

// The trailing blank separates the position from the text, count or slot name appended to it.
std::string Cell(std::int16_t row, std::int16_t column) {
  return "(" + std::to_string(row) + ", " + std::to_string(column) + ") ";
}

// The form table's writes in the written-out notation, blanks counted.
std::vector<std::string> Described(const std::vector<ScreenWrite>& writes) {
  std::vector<std::string> described;
  for (const ScreenWrite& write : writes) {
    // An empty text also has no non-blank character, so it is ruled out first and would be
    // described as a pair of quotes instead of 0 spaces. Text with blanks only at its ends stays
    // quoted in full.
    const bool blanks = !write.text.empty() && write.text.find_first_not_of(' ') == std::string::npos;
    described.push_back(Cell(write.row, write.column) +
                        (blanks ? std::to_string(write.text.size()) + " spaces" : "\"" + write.text + "\""));
  }
  return described;
}

std::vector<std::string> Described(const std::vector<AnswerField>& fields) {
  std::vector<std::string> described;
  for (const AnswerField& field : fields) {
    // A slot missing from the table keeps the question mark, which matches no written name, so the
    // comparison fails instead of passing unnoticed.
    std::string name = "?";
    for (const auto& [slotName, slot] : kSlotNames) {
      if (slot == field.slot) name = slotName;
    }
    described.push_back(Cell(field.row, field.column) + name);
  }
  return described;
}

// Splits a written-out list at its "; " separators (no text of the forms holds a semicolon).
std::vector<std::string> Items(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start <= list.size()) {
    // Without a further separator, find gives npos and min turns that into the end of the list.
    // For "(18, 7) board1; (19, 7) board2", 30 characters long, the first item ends at 14 and the
    // next starts at 16; that one ends at 30, start becomes 32 and the loop stops. An empty list
    // yields one empty item.
    const std::size_t end = std::min(list.find("; ", start), list.size());
    items.push_back(list.substr(start, end - start));
    start = end + 2;
  }
  return items;
}

struct WrittenRole {
  Role role;
  // Points at one of the tables above, which live as long as the program, so copying the parameter
  // is cheap and leaves nothing to free.
  const WrittenForm* form;
  // GoogleTest finds this function when it prints a parameter, and so shows the role's tag instead
  // of the raw bytes of the struct.
  friend void PrintTo(const WrittenRole& written, std::ostream* out) { *out << TextsOf(written.role).tag; }
};

class FormTables : public ::testing::TestWithParam<WrittenRole> {};

TEST_P(FormTables, MatchTheFormWrittenOutInFull) {
  const std::vector<FormStep> form = FormOf(GetParam().role);
  ASSERT_EQ(form.size(), kFormSteps);
  for (std::size_t s = 0; s < kFormSteps; ++s) {
    // The parameter holds a pointer to the table, so it is dereferenced before the step is picked.
    const WrittenStep& written = (*GetParam().form)[s];
    // Vectors are compared item by item, so a changed order of writes fails as well as a changed
    // text, position or number of blanks.
    EXPECT_EQ(Described(form[s].writes), Items(written.writes)) << "step " << s + 1;
    EXPECT_EQ(Described(form[s].fields), Items(written.fields)) << "step " << s + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Roles, FormTables,
                         ::testing::Values(WrittenRole{Role::artist, &kArtistForm},
                                           WrittenRole{Role::musician, &kMusicianForm},
                                           WrittenRole{Role::programmer, &kProgrammerForm}),
                         [](const ::testing::TestParamInfo<WrittenRole>& role) {
                           return TextsOf(role.param.role).tag;
                         });

// Step 8 blanks only four cells of the step-7 answer, so a longer one keeps its tail.
TEST(FormSteps, LongerAnswerKeepsItsTail) {
  ConsoleRig rig{{.mouse = Mouse::Installed}};
  Answers answers;
  const std::vector<FormStep> form = FormOf(Role::artist);
  rig.host.Type("123456\r2\r");
  RunFormStep(rig.console, answers, form[6]);
  RunFormStep(rig.console, answers, form[7]);
  // The first answer fills columns 14 to 19. Step 8 clears 14 to 17, which leaves "56" in 18 and
  // 19, and then "2" is typed at 14.
  EXPECT_EQ(rig.Text(18, 14, 6), "2   56");
  // The leftover is on the screen only: each slot holds just what was typed for it.
  EXPECT_EQ(answers.yearsBbs, "123456");
  EXPECT_EQ(answers.yearsInRole, "2");
}

TEST(FormSteps, ProgrammersCommitmentIsReadOneColumnLeft) {
  const auto artist = FormOf(Role::artist);
  const auto programmer = FormOf(Role::programmer);
  // Index 11 is the twelfth step. Comparing the whole field list also pins that the step reads a
  // single answer.
  EXPECT_EQ(artist[11].fields, (std::vector<AnswerField>{{18, 13, &Answers::commitment}}));
  EXPECT_EQ(programmer[11].fields, (std::vector<AnswerField>{{18, 12, &Answers::commitment}}));
}

// Tests the comparison alone, without the console's reading. That is why "yes " is refused here,
// while a whole run accepts the word with blanks around it.
TEST(Confirmation, OnlyThreeSpellingsAreYes) {
  for (const char* yes : {"YES", "yes", "Yes"}) EXPECT_TRUE(IsConfirmed(yes)) << yes;
  for (const char* no : {"y", "Y", "yES", "yEs", "no", "", "yes ", "YESS"}) {
    EXPECT_FALSE(IsConfirmed(no)) << no;
  }
}

}  // namespace
}  // namespace application
