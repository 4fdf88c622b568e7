/*
 * Checks the path from a record file's name and bytes to what the tool prints: the name's ending
 * picks the role, the role's form supplies the questions and the fixed text of the lines, and what
 * is left of each line is the answer. The RecordForm tests call the form's functions directly,
 * with lines in code page 437. The RecordListing tests write files into a scratch folder, read
 * them back through ReadRecord and compare the text of the writers, which is UTF-8. Both groups
 * start from the same worked examples, the artist first and the musician second, and spoil copies
 * of them to provoke each problem.
 */
#include "records/record_form.h"

#include <sstream>

#include <gtest/gtest.h>

#include "records/record_listing.h"
#include "tests/support/application/stand_in_kit.h"
#include "tests/support/scratch_folder.h"

namespace records {
namespace {

using application::Role;
using application::testing::WorkedExample;

// Both the short name and the stamped one give a role. An ending with no name before it (".art")
// gives none, nor does a role's ending that is not the last one (".art.txt").
TEST(RecordForm, TheRoleComesFromTheNamesEnding) {
  EXPECT_EQ(RoleOfRecordName("qorv.art"), Role::artist);
  EXPECT_EQ(RoleOfRecordName("20261224T095004Z-musician-0123456789abcdef.mus"), Role::musician);
  EXPECT_EQ(RoleOfRecordName("qorv.pgm"), Role::programmer);
  EXPECT_FALSE(RoleOfRecordName(".art"));
  EXPECT_FALSE(RoleOfRecordName("qorv.txt"));
  EXPECT_FALSE(RoleOfRecordName("qorv.art.txt"));
}

TEST(RecordForm, TheQuestionsAreTheFormsOwn) {
  // The artist's form is spelled out in full, with steps counted from 0; for the other two roles a
  // few questions with their own wording stand for the rest. The expected texts are typed out
  // here, so a change of wording in the form fails the test.
  const std::vector<std::pair<std::size_t, std::string>> artist = {
      {0, "What's yo' handle?"},
      {1, "What's your real name?"},
      {2, "How old are you?"},
      {3, "Yo' DOB to verify that please. (xx-xx-xx)"},
      {4, "Choose a 2-letter abbreviation for yo' handle."},
      {5, "What's your fone number? (xxx-xxx-xxxx)"},
      {6, "How many years have you been bbs'ing?"},
      {7, "How many years have you been doing art?"},
      {8, "What kinds of art do you do? (ansi, gif, rip, flick, jpg, pcx, etc.)"},
      {9, "Name 2 cool bbs's you're on. (you get two lines!)"},
      {10, "Name 3 artists you've heard of. (you get three lines!)"},
      {11, "About how many good worx can you dish out per month?"},
      {12, "And finally, define QOrV for me."},
  };
  for (const auto& [line, question] : artist) EXPECT_EQ(QuestionOf(Role::artist, line), question) << line;
  EXPECT_EQ(QuestionOf(Role::musician, 7), "How many years have you been composing?");
  EXPECT_EQ(QuestionOf(Role::musician, 8),
            "What kinds of music do you do? (voc, wav, rol, mod, cmf, snd, etc.)");
  EXPECT_EQ(QuestionOf(Role::programmer, 8),
            "What language do you program in? (C, Basic, Pascal, Asm, etc.)");
  EXPECT_EQ(QuestionOf(Role::programmer, 11), "Will you be able to program for us when we need you?");
}

TEST(RecordForm, TheAnswersAreTheLinesWithoutTheirFixedText) {
  const WorkedExample artist = application::testing::WorkedExamples()[0];
  const RecordAnswers read = AnswersOf(Role::artist, artist.lines);
  // The message after << is evaluated just when the assertion fails, so the problem is
  // dereferenced when there is one.
  ASSERT_FALSE(read.problem) << DescribeProblem(*read.problem);
  const std::array<std::string, kRecordLines> expected = {"Dusk",
                                                          "Ann Lee",
                                                          "19",
                                                          "03-14-76",
                                                          "DK",
                                                          "555-555-0100",
                                                          "4",
                                                          "6",
                                                          "ansi and rip",
                                                          "Night Owl & The Attic",
                                                          "Kilo, Nova, & Pike",
                                                          "3",
                                                          "Quiet Odd raw Vivid"};
  EXPECT_EQ(read.answers, expected);
  // An empty handle: lines 9 to 11 begin with their blank.
  std::array<std::string, kRecordLines> empty = artist.lines;
  empty[0] = "Handle: ";
  empty[8] = " specializes in: x";
  empty[9] = " has accounts on  & ";
  empty[10] = " has heard of , , & ";
  EXPECT_FALSE(AnswersOf(Role::artist, empty).problem);
}

TEST(RecordForm, ALineThatIsNotTheRolesIsNamed) {
  const WorkedExample musician = application::testing::WorkedExamples()[1];
  // The artist's eighth line in a musician's record, and another's handle on line 10.
  std::array<std::string, kRecordLines> lines = musician.lines;
  lines[7] = "Years of art experience: 5";
  const RecordAnswers read = AnswersOf(Role::musician, lines);
  ASSERT_TRUE(read.problem);
  EXPECT_EQ(DescribeProblem(*read.problem),
            "line 8: the line is not the musician's: it does not begin with \"Years of experience: \"");
  lines = musician.lines;
  lines[9] = "Dusk has accounts on Sound Hole & Bass Camp";
  ASSERT_TRUE(AnswersOf(Role::musician, lines).problem);
  EXPECT_EQ(AnswersOf(Role::musician, lines).problem->line, 10u);
}

// The worked examples as the group reads them: each question of the role's form, then the
// answer, in UTF-8.
TEST(RecordListing, TheWorkedExamplesReadBackQuestionByQuestion) {
  const test_support::ScratchFolder folder;
  // Paired with the worked examples by index, so the names must stand in the examples' order:
  // artist, musician, programmer. A swapped name would have the lines read against another role's
  // form.
  const char* const names[] = {"qorv.art", "qorv.mus", "qorv.pgm"};
  const std::vector<WorkedExample> examples = application::testing::WorkedExamples();
  for (std::size_t e = 0; e < examples.size(); ++e) {
    folder.Write(names[e], application::testing::RecordBytes(examples[e].lines));
    const RecordEntry entry = ReadRecord(folder.PathOf(names[e]));
    ASSERT_EQ(entry.problem, "") << names[e];
    EXPECT_EQ(entry.bytes, examples[e].fileSize);
    std::ostringstream shown;
    WriteShown(entry, shown);
    std::string expected;
    for (std::size_t line = 0; line < kRecordLines; ++line) {
      // The same layout as WriteShown: a blank line, the question, then the answer indented by
      // four blanks.
      expected += "\n" + QuestionOf(examples[e].role, line) + "\n    " + entry.answers[line] + "\n";
    }
    // WriteShown's first line holds the scratch folder's path and the file's time, which differ
    // from run to run, so the comparison covers just what follows it.
    EXPECT_TRUE(shown.str().ends_with(expected)) << shown.str();
    // The expected text above is built from QuestionOf and entry.answers, the same sources
    // WriteShown uses. This check sets a typed question and the example's own first answer against
    // them.
    EXPECT_NE(shown.str().find("\nWhat's yo' handle?\n    " + examples[e].answers[0][0] + "\n"),
              std::string::npos);
  }
  std::ostringstream shown;
  WriteShown(ReadRecord(folder.PathOf("qorv.pgm")), shown);
  EXPECT_NE(shown.str().find("\nWill you be able to program for us when we need you?\n    yes\n"),
            std::string::npos)
      << shown.str();
}

TEST(RecordListing, ListsExportsAndNamesWhatIsNotARecord) {
  const test_support::ScratchFolder folder;
  const WorkedExample artist = application::testing::WorkedExamples()[0];
  std::array<std::string, kRecordLines> lines = artist.lines;
  // The hex escapes end where they should because "r" and "[" are not hex digits; a letter from a
  // to f after \x81 would be taken into the number.
  const std::string handle = "=J\x81rgen \x1B[2J";  // code page 437's ü, an escape, a formula
  lines[0] = "Handle: " + handle;
  for (const std::size_t line : {8, 9, 10}) lines[line] = handle + lines[line].substr(4);
  folder.Write("20261224T095004Z-artist-0123456789abcdef.art", application::testing::RecordBytes(lines));
  // An artist's lines under a musician's name, cut at 200 bytes. Parsing fails before the role's
  // fixed text is compared, so the problem reported below is the cut, not the role.
  folder.Write("qorv.mus", application::testing::RecordBytes(artist.lines).substr(0, 200));
  folder.Write("notes.txt", "not a record");
  std::vector<std::string> problems;
  const std::vector<std::string> paths = RecordPaths({folder.path().string()}, problems);
  // notes.txt is passed over without a problem. The paths come sorted, and "2" sorts before "q",
  // so paths[0] is the stamped artist's record and paths[1] the cut one.
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_TRUE(problems.empty());
  const RecordEntry good = ReadRecord(paths[0]);
  ASSERT_EQ(good.problem, "");
  EXPECT_EQ(good.received, "2026-12-24T09:50:04Z");
  EXPECT_EQ(good.answers[0], "=Jürgen ←[2J");
  std::array<std::string, kRecordLines> other = lines;
  other[9] = "Dusk has accounts on \x1B[2J";
  folder.Write("other.art", application::testing::RecordBytes(other));
  EXPECT_EQ(
      ReadRecord(folder.PathOf("other.art")).problem,
      "not a whole record: line 10: the line is not the artist's: it does not begin with \"=Jürgen ←[2J has "
      "accounts on \"");
  EXPECT_EQ(ReadRecord(paths[1]).problem,
            "not a whole record: line 9, byte 200: the line is cut short: no CR LF at its end");

  std::ostringstream list, csv, json;
  WriteList({good}, list);
  // "artist" is padded to the ten characters of its column and two blanks follow, which makes the
  // six blanks here.
  EXPECT_NE(list.str().find("2026-12-24T09:50:04Z  artist      =Jürgen ←[2J"), std::string::npos)
      << list.str();
  EXPECT_NE(list.str().find("Ann Lee"), std::string::npos);
  WriteCsv({good}, csv);
  EXPECT_TRUE(csv.str().starts_with("file,received,role,bytes,handle,real_name,")) << csv.str();
  // The size stands without quotes as a number, and the handle gets an apostrophe because it
  // begins with "=".
  EXPECT_NE(csv.str().find(",\"2026-12-24T09:50:04Z\",\"artist\"," + std::to_string(good.bytes) +
                           ",\"'=Jürgen ←[2J\",\"Ann Lee\","),
            std::string::npos)
      << csv.str();
  WriteJson({good}, json);
  // JSON has no formulas to guard against, so the same handle appears here without the apostrophe.
  EXPECT_NE(json.str().find("\"answers\": {\"handle\": \"=Jürgen ←[2J\", \"real_name\": \"Ann Lee\""),
            std::string::npos)
      << json.str();
  EXPECT_NE(json.str().find("\"acrostic\": \"Quiet Odd raw Vivid\"}}"), std::string::npos) << json.str();
}

}  // namespace
}  // namespace records
