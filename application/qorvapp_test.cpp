// Whole runs of the program in-process on the scripted host, in a temporary directory with
// stand-in screens: keys and mouse in, cells, record files and the exit code out.
#include <filesystem>

#include <gtest/gtest.h>

#include "application/start_up.h"
#include "tests/support/application/stand_in_kit.h"
#include "tests/support/console_rig.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"

namespace application {
namespace {

using platform::ScriptEvent;
using test_support::AttributeOf;
using testing::ReadFile;
using testing::RecordBytes;
using testing::WorkedExample;
namespace keys = platform::keys;

// The first argument is the foreground and the second the background, so the highlight is the
// normal item colour with the two swapped.
constexpr std::uint8_t kMenuNormal = AttributeOf(9, 0);
constexpr std::uint8_t kMenuHighlight = AttributeOf(0, 9);
constexpr std::uint8_t kField = AttributeOf(0, 7);

// The menu dispatches by the item's text with the blanks at both ends removed.
TEST(RoleForItem, TrimsBlanksOnlyAndMatchesWhole) {
  // Only blanks at the ends are dropped. A doubled blank inside, a tab, a carriage return or a
  // capital letter makes the item match no role, and so does an item that is empty after trimming.
  const std::vector<std::pair<std::string, std::optional<Role>>> cases{
      {"  apply as artist  ", Role::artist},
      {" apply as musician ", Role::musician},
      {"apply as programmer", Role::programmer},
      {"apply as artist", Role::artist},
      {"     apply as musician", Role::musician},
      {"apply  as artist", std::nullopt},
      {"\tapply as artist", std::nullopt},
      {"apply as artist\r", std::nullopt},
      {"Apply as artist", std::nullopt},
      {"apply as", std::nullopt},
      {"   ", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [item, expected] : cases) {
    // Starting from musician means the artist and programmer cases pass only if RoleForItem really
    // writes its output argument.
    Role role = Role::musician;
    const bool found = RoleForItem(item, role);
    EXPECT_EQ(found, expected.has_value()) << "[" << item << "]";
    if (expected) {
      EXPECT_EQ(role, *expected) << "[" << item << "]";
    }
  }
}

// Each test queues its whole script first and then calls Run once, because the program plays from
// start screen to end inside that one call. What it leaves in the rig's screen, in app and in the
// scratch folder is checked afterwards.
class QorvAppRun : public ::testing::Test {
 protected:
  QorvAppRun() {
    testing::WriteStandInScreens();
    rig.host.SetExhaustedLimit(std::chrono::seconds(1));
  }

  // Yields 0 when the program ends itself, and kScriptExhausted when the script has run out while
  // the program still waits for input. Tests that stop at the menu or in the middle of the form
  // expect the second result.
  std::optional<int> Run() {
    return platform::RunUntilExit([&] { RunQorvApp(rig.console, app); });
  }

  platform::ScriptedHost& script() { return rig.host; }
  // The carriage return is the Enter that ends a line, so an empty text stands for a bare Enter.
  void Answer(const std::string& text) { rig.host.Type(text + "\r"); }
  void LeaveStartScreen() { rig.host.Press(keys::kEnter); }
  // The keys count from the first menu item, which is highlighted when the menu is built and again
  // after a declined confirmation, so this can be used after either.
  void ChooseRole(const WorkedExample& example) {
    for (platform::KeyCode key : example.menuKeys) rig.host.Press(key);
  }
  // Answers are grouped by form step, and a step with several fields has one answer for each,
  // typed in the order in which RunFormStep reads them.
  void AnswerForm(const WorkedExample& example) {
    for (const auto& step : example.answers) {
      for (const std::string& answer : step) Answer(answer);
    }
  }

  std::string Text(int row, int column, int length) const { return rig.Text(row, column, length); }
  bool ShowsMenu() const { return Text(18, 31, 19) == "  apply as artist  "; }
  // Items count from 1 and the first stands on row 18, hence 17 + item; column 31 is the first
  // cell of an item.
  std::uint8_t ItemAttribute(int item) const { return rig.AttributeAt(17 + item, 31); }
  // Looks for the text within single rows, so a message that wraps onto the next row is not found.
  // It serves messages whose row a test does not fix.
  bool ScreenShows(const std::string& text) const {
    for (int row = 1; row <= platform::kTextRows; ++row) {
      if (platform::RowText(rig.machine.screen, row).find(text) != std::string::npos) return true;
    }
    return false;
  }

  test_support::ScratchFolder directory{test_support::WorkIn::Folder};
  test_support::ConsoleRig rig{{.mouse = test_support::Mouse::Installed}};
  QorvApp app;
};

class EachRole : public QorvAppRun, public ::testing::WithParamInterface<WorkedExample> {};

TEST_P(EachRole, CompletesTheFormAndWritesTheRecord) {
  const WorkedExample& example = GetParam();
  LeaveStartScreen();
  ChooseRole(example);
  Answer("yes");
  AnswerForm(example);
  // This line answers the closing screen's read. It is shown but goes into a local string of
  // RunClosingSequence, not into the record.
  Answer("anything");

  EXPECT_EQ(Run(), 0);
  const std::string record = ReadFile(TextsOf(example.role).recordFile);
  EXPECT_EQ(record.size(), example.fileSize);
  EXPECT_EQ(record, RecordBytes(example.lines));
  // With every event used up, the program asked for exactly as many answers as the form has
  // fields, plus the confirmation and the farewell.
  EXPECT_TRUE(script().ScriptDone());
  // The end screen is typed without clearing first, so row 1 still shows the done screen above it.
  EXPECT_EQ(Text(20, 1, 10), "END SCREEN");
  EXPECT_EQ(Text(1, 1, 11), "DONE SCREEN");
  const std::string& tag = TextsOf(example.role).tag;
  EXPECT_EQ(Text(9, 29, 3), tag);
  EXPECT_EQ(Text(11, 32, 3), tag);
  EXPECT_EQ(rig.AttributeAt(9, 29), kField);
  EXPECT_EQ(rig.AttributeAt(11, 34), kField);
  // The second tag is written on row 11 with a line end, which puts the cursor at row 12, column
  // 1. The colours are back to light grey on black before the read, so the echo has those and not
  // the field colours.
  EXPECT_EQ(Text(12, 1, 8), "anything");
  EXPECT_EQ(rig.AttributeAt(12, 1), AttributeOf(7, 0));
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, EachRole, ::testing::ValuesIn(testing::WorkedExamples()),
                         testing::TagOfExample);

// The start screen, then the menu screen as the program paints it over the kit's screen:
// the two patches, the frame of the menu, its items and shadow.
TEST_F(QorvAppRun, MenuScreenGolden) {
  LeaveStartScreen();
  EXPECT_EQ(Run(), platform::kScriptExhausted);
  // Text and colours are given as separate rows of equal numbering; each letter in a colour row
  // stands for the attribute listed here.
  platform::GoldenGrid grid{
      std::vector<std::string>(25),
      std::vector<std::string>(25),
      {{'k', AttributeOf(0, 0)}, {'n', kMenuNormal}, {'h', kMenuHighlight}, {'s', AttributeOf(8, 0)}}};
  const auto row = [&grid](int number, std::string text, std::string colors) {
    grid.text[static_cast<std::size_t>(number - 1)] = std::move(text);
    grid.colors[static_cast<std::size_t>(number - 1)] = std::move(colors);
  };
  // Five cells of patch and these 25 blanks make 30, so each item starts at column 31. Its 19
  // cells end at column 49, and the shadow byte follows at column 51.
  const std::string margin(25, ' ');
  const std::string edge(19, '\xC4');
  row(1, "MENU SCREEN", "");
  row(2, "", " kk s");
  row(3, "    x", " kk s");
  row(4, "\xC4\xC4", "kk  s");
  row(5, "12345", " ssss");
  row(17, "", std::string(31, ' ') + std::string(17, 'k'));
  row(18, "\xC4\xC4   " + margin + "  apply as artist   \xB1",
      "kk  s" + margin + std::string(19, 'h') + " s");
  row(19, "     " + margin + " apply as musician  \xB1", " ssss" + margin + std::string(19, 'n') + " s");
  row(20, "     " + margin + "apply as programmer \xB1", "     " + margin + std::string(19, 'n') + " s");
  // The lower edge is drawn black on black in columns 30 to 48, so its characters are in the
  // screen memory but cannot be seen.
  row(21, std::string(29, ' ') + edge + "  \xB1", std::string(29, ' ') + std::string(19, 'k') + "  s");
  row(22, std::string(30, ' ') + std::string(21, '\xB0'), std::string(30, ' ') + std::string(21, 's'));
  EXPECT_EQ(platform::GridDifference(rig.machine.screen, grid), "");
  EXPECT_TRUE(rig.machine.mouse.PointerVisible());
  EXPECT_EQ(rig.machine.mouse.x(), 0);
  EXPECT_EQ(rig.machine.mouse.y(), 0);
}

TEST_F(QorvAppRun, EscapeAtTheMenuClearsTheScreenAndEnds) {
  LeaveStartScreen();
  script().Press(keys::kEscape);
  EXPECT_EQ(Run(), 0);
  // No rows are given, only the attribute the cells must have: light grey on black.
  const platform::GoldenGrid blank{{}, {}, {}, AttributeOf(7, 0)};
  EXPECT_EQ(platform::GridDifference(rig.machine.screen, blank), "");
  EXPECT_FALSE(rig.machine.mouse.PointerVisible());
}

TEST_F(QorvAppRun, OtherKeysDoNothingAtTheMenu) {
  LeaveStartScreen();
  // The closing Enter shows that none of the keys before it moved the highlight, since it still
  // chooses the first item and brings up the artist's question.
  script().Type("a5 \t").Press(keys::kF1).Press(keys::kInsert).Press(keys::kEnter);
  EXPECT_EQ(Run(), platform::kScriptExhausted);
  EXPECT_EQ(Text(9, 30, 19), "do art for QOrV eh?");
}

struct Confirmation {
  std::string typed;
  bool accepted;
  // Used as the test's name suffix, which may hold only letters, digits and underscores; the typed
  // text itself can be empty or contain blanks.
  std::string name;
};

class Confirmations : public QorvAppRun, public ::testing::WithParamInterface<Confirmation> {};

// Only "YES", "yes" and "Yes" start the form; anything else closes the record file empty and
// rebuilds the menu, first item highlighted.
TEST_P(Confirmations, StartTheFormOrGoBackToTheMenu) {
  // The old content makes the later empty read meaningful: the file is opened before the question
  // is asked, so even a declined role loses its earlier record.
  testing::WriteFile("qorv.mus", "an older record");
  LeaveStartScreen();
  script().Press(keys::kDown).Press(keys::kEnter);
  Answer(GetParam().typed);
  EXPECT_EQ(Run(), platform::kScriptExhausted);
  // The first form step writes this over the confirmation line on row 9, so seeing it means the
  // form has started.
  EXPECT_EQ(Text(9, 31, 18) == "What's yo' handle?", GetParam().accepted);
  EXPECT_EQ(ShowsMenu(), !GetParam().accepted);
  if (!GetParam().accepted) {
    EXPECT_EQ(ReadFile("qorv.mus"), "");
    // Down had moved the highlight to item 2 before the choice, so a highlighted item 1 shows that
    // the menu was built afresh.
    EXPECT_EQ(ItemAttribute(1), kMenuHighlight);
    EXPECT_EQ(ItemAttribute(2), kMenuNormal);
    EXPECT_EQ(Text(1, 1, 11), "MENU SCREEN");
    // On the first build this cell is black on black, as row 2 of the golden grid has it; after a
    // declined role it carries the menu's fill colours.
    EXPECT_EQ(rig.AttributeAt(2, 2), AttributeOf(9, 0)) << "the patch takes the fill colours";
  }
}

// The answer with blanks around it is accepted although IsConfirmed compares byte for byte, so the
// blanks are gone before the comparison.
INSTANTIATE_TEST_SUITE_P(Answers, Confirmations,
                         ::testing::Values(Confirmation{"yes", true, "yes"}, Confirmation{"Yes", true, "Yes"},
                                           Confirmation{"YES", true, "YES"},
                                           Confirmation{" yes ", true, "blanks_around"},
                                           Confirmation{"y", false, "y"}, Confirmation{"Y", false, "Y"},
                                           Confirmation{"yES", false, "yES"}, Confirmation{"no", false, "no"},
                                           Confirmation{"", false, "empty"}),
                         [](const ::testing::TestParamInfo<Confirmation>& param) {
                           return param.param.name;
                         });

TEST_F(QorvAppRun, DecliningOneRoleThenCompletingAnother) {
  const auto examples = testing::WorkedExamples();
  LeaveStartScreen();
  script().Press(keys::kEnter);
  Answer("no");
  ChooseRole(examples[1]);
  Answer("Yes");
  AnswerForm(examples[1]);
  Answer("");
  EXPECT_EQ(Run(), 0);
  // The declined artist leaves an empty file and the completed musician a full one. The
  // programmer's file is missing because a record file is opened only once its role is chosen.
  EXPECT_TRUE(std::filesystem::exists("qorv.art"));
  EXPECT_EQ(ReadFile("qorv.art"), "");
  EXPECT_EQ(ReadFile("qorv.mus"), RecordBytes(examples[1].lines));
  EXPECT_FALSE(std::filesystem::exists("qorv.pgm"));
}

TEST_F(QorvAppRun, PressDragAndReleaseChoosesTheItemReleasedOn) {
  LeaveStartScreen();
  // Poll delivers position and button together, so the press already lands on item 1. The drag
  // crosses item 2 and the release on row 20 chooses item 3, the programmer.
  script()
      .Poll({ScriptEvent::MouseToCell(18, 35), ScriptEvent::Buttons(1)})
      .MoveMouseToCell(19, 35)
      .MoveMouseToCell(20, 45)
      .SetMouseButtons(0);
  EXPECT_EQ(Run(), platform::kScriptExhausted);
  EXPECT_EQ(Text(9, 30, 20), "program for QOrV eh?");
}

TEST_F(QorvAppRun, PressOutsideTheItemsDoesNothingUntilItEntersOne) {
  LeaveStartScreen();
  // The first click begins and ends outside and must choose nothing. The second press starts below
  // the menu, crosses the shadow on row 22 and is released on row 19, which is the musician.
  script()
      .Poll({ScriptEvent::MouseToCell(10, 10), ScriptEvent::Buttons(1)})
      .SetMouseButtons(0)
      .Poll({ScriptEvent::MouseToCell(23, 35), ScriptEvent::Buttons(1)})
      .MoveMouseToCell(22, 35)
      .MoveMouseToCell(19, 35)
      .SetMouseButtons(0);
  EXPECT_EQ(Run(), platform::kScriptExhausted);
  EXPECT_EQ(Text(9, 30, 20), "compose for QOrV eh?");
}

// The program acts on the drag before it waits again: while the pointer rests on item 2 the
// screen shows item 2 highlighted, and the release there chooses it.
TEST_F(QorvAppRun, ADragHeldStillShowsTheItemItRestsOn) {
  LeaveStartScreen();
  script().Poll({ScriptEvent::MouseToCell(23, 35), ScriptEvent::Buttons(1)}).MoveMouseToCell(19, 35);
  EXPECT_EQ(Run(), platform::kScriptExhausted);
  const platform::TextScreen& shown = script().shown().screen;
  EXPECT_EQ(shown.At(19, 31).attribute, kMenuHighlight);
  EXPECT_EQ(shown.At(18, 31).attribute, kMenuNormal);
  // Equal versions mean the screen was not written to after the state that was on show while the
  // program waited.
  EXPECT_EQ(shown.version(), rig.machine.screen.version()) << "what the waiting program shows is all it did";
}

// The key handler runs after the press in the same pass and starts from no choice: a key that
// comes with the press.
TEST_F(QorvAppRun, AKeyInThePassOfAPressCancelsItsChoice) {
  LeaveStartScreen();
  script()
      .Poll({ScriptEvent::MouseToCell(19, 35), ScriptEvent::Buttons(1), ScriptEvent::Key(platform::KeyForCharacter('a'))})
      .SetMouseButtons(0);
  EXPECT_EQ(Run(), platform::kScriptExhausted);
  // The press had already highlighted item 2, and that stays; only the pending choice is dropped,
  // so the release leaves the menu up.
  EXPECT_TRUE(ShowsMenu());
  EXPECT_EQ(ItemAttribute(2), kMenuHighlight);
}

TEST_F(QorvAppRun, RejectedAnswerIsAskedAgainBelowIt) {
  LeaveStartScreen();
  script().Press(keys::kEnter);
  Answer("yes");
  // The comma makes this answer unacceptable for a single field, so it is refused and the same
  // slot is read again.
  Answer("Dusk, Ann");
  Answer("Dusk");
  EXPECT_EQ(Run(), platform::kScriptExhausted);
  EXPECT_EQ(app.answers.handle, "Dusk");
  EXPECT_EQ(Text(20, 1, 15), "Redo from start");
  EXPECT_EQ(Text(21, 1, 4), "Dusk");
  // This is the second step's question, so the form went on once the repeated answer was accepted.
  EXPECT_EQ(Text(8, 33, 11), "What's your");
}

TEST_F(QorvAppRun, RecordFileThatCannotBeOpenedIsReported) {
  // A directory under the record's name makes opening it for writing fail.
  std::filesystem::create_directory("qorv.art");
  LeaveStartScreen();
  script().Press(keys::kEnter).After(std::chrono::seconds(1)).Type(" ");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(ScreenShows("Path/File access error in module QORVAPP  at address "))
      << platform::DescribeScreen(rig.machine.screen);
  EXPECT_TRUE(ScreenShows("Hit any key to return to system"));
  EXPECT_TRUE(script().ScriptDone());
}

// The file size limit makes the second 512-byte write of the record fail as a full disk:
// the first buffer of lines stays in the file, the rest is lost with the failed write.
TEST_F(QorvAppRun, FullDiskKeepsTheLinesWrittenBefore) {
  WorkedExample example = testing::WorkedExamples()[0];
  // With its 11-byte label this line alone takes 251 bytes, which helps push the record past the
  // 512-byte limit. The answer and the expected line are changed together so that RecordBytes
  // still describes the whole record.
  example.answers[1] = {std::string(240, 'n')};
  example.lines[1] = "Real Name: " + std::string(240, 'n');
  LeaveStartScreen();
  ChooseRole(example);
  Answer("yes");
  AnswerForm(example);
  // No farewell is queued, because the record is written before the closing screens and the
  // failure ends the run there. The blank answers the error report's prompt.
  script().After(std::chrono::seconds(1)).Type(" ");

  {
    // The inner block lifts the limit again as soon as the run is over, before the checks.
    const test_support::FileSizeLimit diskFull(512);
    EXPECT_EQ(Run(), 0);
  }
  EXPECT_TRUE(ScreenShows("Disk full in module QORVAPP  at address "))
      << platform::DescribeScreen(rig.machine.screen);
  EXPECT_EQ(ReadFile("qorv.art"), RecordBytes(example.lines).substr(0, 512));
}

// A handed-on kit whose record name is a link elsewhere: the link is not followed, so choosing
// the role cannot empty the file it points to.
TEST_F(QorvAppRun, ARecordNameThatIsASymbolicLinkIsRefused) {
  const std::string outside = (std::filesystem::current_path() / "outside.txt").string();
  testing::WriteFile("outside.txt", "keep me\n");
  std::filesystem::create_symlink(outside, "qorv.art");
  LeaveStartScreen();
  script().Press(keys::kEnter).After(std::chrono::seconds(1)).Type(" ");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(ScreenShows("Path/File access error in module QORVAPP  at address "))
      << platform::DescribeScreen(rig.machine.screen);
  EXPECT_EQ(ReadFile("outside.txt"), "keep me\n");
  // The screen shows only the general access error; the full path and the reason are kept in the
  // console's end lines.
  EXPECT_EQ(rig.console.endLines.failure, "cannot open " +
                                              (std::filesystem::current_path() / "qorv.art").string() +
                                              ": a symbolic link, which is not followed");
}

}  // namespace
}  // namespace application
