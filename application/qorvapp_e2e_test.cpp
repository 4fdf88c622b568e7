// The qorvapp program end to end: the real binary in a pseudo-terminal read by libvterm, in a
// fresh copy of the kit, worked by keys and by mouse reports as a terminal sends them.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "application/form_tables.h"
#include "console/file_messages.h"
#include "platform/dos/files.h"
#include "tests/support/application/stand_in_kit.h"
#include "tests/support/e2e/pty_terminal.h"
#include "tests/support/scratch_folder.h"

namespace application {
namespace {

using e2e::MouseAction;
using e2e::MouseButton;
using e2e::PtyTerminal;
using testing::WorkedExample;

class QorvAppEndToEnd : public ::testing::Test {
 protected:
  QorvAppEndToEnd() {
    for (const auto& entry : std::filesystem::directory_iterator(QORV_SOURCE_ROOT "/kit")) {
      std::filesystem::copy(entry.path(), entry.path().filename());
    }
  }

  void Launch(std::vector<std::pair<int, rlim_t>> limits = {}, int rows = 25) {
    e2e::LaunchOptions options;
    options.argv = {QORVAPP_BINARY};
    options.limits = std::move(limits);
    options.rows = rows;
    options.setEnvironment = {{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}};
    std::string error;
    terminal = PtyTerminal::Launch(options, error);
    ASSERT_NE(terminal, nullptr) << error;
  }

  // The start screen waits for its answer with the cursor at the end of its last row.
  static bool StartScreenAwaited(const e2e::EmulatedTerminal& screen) {
    return screen.cursorVisible() && screen.cursorRow() == 25 && screen.cursorColumn() == 79;
  }

  void Start(std::vector<std::pair<int, rlim_t>> limits = {}) {
    Launch(std::move(limits));
    ASSERT_NE(terminal, nullptr);
    ASSERT_TRUE(terminal->WaitFor(StartScreenAwaited)) << "the start screen's answer is not awaited:\n"
                                                       << terminal->screen().Text();
    terminal->Send("\r");
    ASSERT_TRUE(terminal->WaitForText(18, "apply as artist")) << terminal->screen().Text();
  }

  // Each step's answers once its last question line shows, so every key reaches its reading.
  void AnswerForm(const WorkedExample& example) {
    const std::vector<FormStep> form = FormOf(example.role);
    for (std::size_t s = 0; s < form.size(); ++s) {
      const ScreenWrite& cue = LastQuestionLine(form[s]);
      ASSERT_TRUE(terminal->WaitForText(cue.row, cue.text)) << "step " << s + 1 << ":\n"
                                                            << terminal->screen().Text();
      for (const std::string& answer : example.answers[s]) terminal->Send(answer + "\r");
    }
  }

  static const ScreenWrite& LastQuestionLine(const FormStep& step) {
    for (auto write = step.writes.rbegin(); write != step.writes.rend(); ++write) {
      if (write->text.find_first_not_of(' ') != std::string::npos) return *write;
    }
    return step.writes.front();
  }

  void FinishAndExpectRecord(const WorkedExample& example) {
    ASSERT_TRUE(terminal->WaitForText(9, TextsOf(example.role).tag)) << terminal->screen().Text();
    terminal->Send("\r");
    const std::optional<e2e::ExitStatus> status = terminal->WaitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(testing::ReadFile(TextsOf(example.role).recordFile), testing::RecordBytes(example.lines));
    const std::string path = (std::filesystem::current_path() / TextsOf(example.role).recordFile).string();
    EXPECT_TRUE(ShowsAsRows("The record is " + path + ", in code page 437: iconv -f CP437 -t UTF-8 " + path +
                            " shows it."))
        << terminal->screen().Text();
  }

  // The rows from the one that starts `text` hold exactly its words: none split at a row's
  // end, nothing of the screen before left beside them.
  bool ShowsAsRows(const std::string& text) const {
    const e2e::EmulatedTerminal& screen = terminal->screen();
    for (int row = 1; row <= 25; ++row) {
      std::string joined = screen.RowText(row);
      if (joined.size() < 14 || text.compare(0, 14, joined, 0, 14) != 0) continue;
      while (joined.size() < text.size() && row < 25) joined += " " + screen.RowText(++row);
      return joined == text;
    }
    return false;
  }

  // Whether the terminal shows `text`, maybe wrapped over rows; blanks are not compared, as a
  // row's trailing ones are not kept.
  bool ShowsWrapped(std::string text) const {
    std::string shown = terminal->screen().Text();
    for (std::string* t : {&text, &shown}) std::erase_if(*t, [](char c) { return c == ' ' || c == '\n'; });
    return shown.find(text) != std::string::npos;
  }

  bool ScreenShows(std::string_view text) const {
    return terminal->screen().Text().find(text) != std::string::npos;
  }

  // Keys typed during the failure report's pause are dropped: one is typed until the key wait
  // takes it and the program ends.
  std::optional<e2e::ExitStatus> EndTheReport() {
    std::optional<e2e::ExitStatus> status;
    for (int tries = 0; !status && tries < 100; ++tries) {
      terminal->Send("\r");
      status = terminal->WaitExit(std::chrono::milliseconds(100));
    }
    return status;
  }

  test_support::ScratchFolder directory{test_support::WorkIn::Folder};
  std::unique_ptr<PtyTerminal> terminal;
};

TEST_F(QorvAppEndToEnd, OneFormByKeyboard) {
  const WorkedExample example = testing::WorkedExamples()[2];
  Start();
  terminal->Send("\x1b[A\r");
  ASSERT_TRUE(terminal->WaitForText(9, "program for QOrV eh?")) << terminal->screen().Text();
  terminal->Send("yes\r");
  AnswerForm(example);
  FinishAndExpectRecord(example);
}

TEST_F(QorvAppEndToEnd, RoleChosenByDraggingTheMouse) {
  const WorkedExample example = testing::WorkedExamples()[1];
  Start();
  terminal->SendMouse(MouseAction::Press, MouseButton::Left, 18, 40);
  terminal->SendMouse(MouseAction::Drag, MouseButton::Left, 20, 40);
  terminal->SendMouse(MouseAction::Drag, MouseButton::Left, 19, 33);
  terminal->SendMouse(MouseAction::Release, MouseButton::Left, 19, 33);
  ASSERT_TRUE(terminal->WaitForText(9, "compose for QOrV eh?")) << terminal->screen().Text();
  terminal->Send("Yes\r");
  AnswerForm(example);
  FinishAndExpectRecord(example);
}

// Pressed outside the items and dragged onto item 2, the pointer rests there: the terminal shows
// item 2 highlighted while it rests, and the release there chooses it.
TEST_F(QorvAppEndToEnd, ADragHeldStillShowsTheItemItRestsOn) {
  Start();
  terminal->SendMouse(MouseAction::Press, MouseButton::Left, 23, 40);
  terminal->SendMouse(MouseAction::Drag, MouseButton::Left, 19, 40);
  // The highlight is black on blue; the other items have the menu's black background.
  ASSERT_TRUE(terminal->WaitFor([](const e2e::EmulatedTerminal& screen) {
    const e2e::Rgb item1 = screen.CellAt(18, 31).background;
    const e2e::Rgb item3 = screen.CellAt(20, 31).background;
    return screen.CellAt(19, 31).background == e2e::Rgb{0x00, 0x00, 0xAA} && item1 == item3;
  })) << terminal->screen().Text();
  terminal->SendMouse(MouseAction::Release, MouseButton::Left, 19, 40);
  ASSERT_TRUE(terminal->WaitForText(9, "compose for QOrV eh?")) << terminal->screen().Text();
}

// A character code page 437 has no form for (the euro sign) is refused with a beep; the rest
// of the answer is kept, ü as code page 437's 81h.
TEST_F(QorvAppEndToEnd, ACharacterWithoutACodePageFormIsRefusedWithABeep) {
  WorkedExample example = testing::WorkedExamples()[0];
  example.answers[1] = {"J\u00fcrgen \u20acuro"};
  example.lines[1] = "Real Name: J\x81rgen uro";
  Start();
  terminal->Send("\r");
  ASSERT_TRUE(terminal->WaitForText(9, "do art for QOrV eh?")) << terminal->screen().Text();
  terminal->Send("yes\r");
  AnswerForm(example);
  FinishAndExpectRecord(example);
  EXPECT_EQ(terminal->screen().bells(), 1);
}

// A termination ends the run from inside a wait, the process then dies of the signal; the
// record file stays as opened (nothing is written before the last answer) and the terminal
// gets its modes back.
TEST_F(QorvAppEndToEnd, TerminationInAFormEndsTheRunCleanly) {
  Start();
  terminal->Send("\r");
  ASSERT_TRUE(terminal->WaitForText(9, "do art for QOrV eh?")) << terminal->screen().Text();
  terminal->Send("yes\r");
  ASSERT_TRUE(terminal->WaitForText(9, "What's yo' handle?")) << terminal->screen().Text();
  terminal->Signal(SIGTERM);
  const std::optional<e2e::ExitStatus> status = terminal->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->signaled);
  EXPECT_EQ(status->signal, SIGTERM);
  EXPECT_TRUE(std::filesystem::exists("qorv.art"));
  EXPECT_EQ(testing::ReadFile("qorv.art"), "");
  EXPECT_TRUE(terminal->Modes().c_lflag & ICANON);
}

// In 80x24, the default of most emulators, the keys that would choose a role and decline it
// (emptying the record) are dropped while the notice shows; once the terminal is large enough
// the start screen is drawn and awaits its Enter.
TEST_F(QorvAppEndToEnd, KeysOnATooSmallTerminalDoNotAct) {
  constexpr std::string_view kOldRecord = "\"an earlier applicant\"\r\n";
  { std::ofstream("qorv.art", std::ios::binary) << kOldRecord; }
  Launch({}, 24);
  ASSERT_TRUE(terminal->WaitForText(1, "The terminal is 80x24; make it at least 80x25"))
      << terminal->screen().Text();
  int bells = 0;
  for (std::string_view key : {"\r", "\r", "n", "\r"}) {
    terminal->Send(key);
    ASSERT_TRUE(
        terminal->WaitFor([&](const e2e::EmulatedTerminal& screen) { return screen.bells() == bells + 1; }));
    ++bells;
  }
  terminal->Resize(25, 80);
  ASSERT_TRUE(terminal->WaitFor(StartScreenAwaited)) << "the start screen's answer is not awaited:\n"
                                                     << terminal->screen().Text();
  terminal->Signal(SIGTERM);
  ASSERT_TRUE(terminal->WaitExit().has_value());
  EXPECT_EQ(testing::ReadFile("qorv.art"), kOldRecord);
}

// A start screen of 64 GB of nothing (a sparse file) would take minutes to type; a termination
// signal ends the run in the middle of it.
TEST_F(QorvAppEndToEnd, TerminationEndsAnEndlessType) {
  std::filesystem::resize_file("qorvstrt.ans", 0);
  std::filesystem::resize_file("qorvstrt.ans", std::uintmax_t{1} << 36);
  Launch();
  ASSERT_TRUE(terminal->WaitBusy(std::chrono::milliseconds(300))) << "the type did not start";
  terminal->Signal(SIGTERM);
  const std::optional<e2e::ExitStatus> status = terminal->WaitExit();
  ASSERT_TRUE(status.has_value()) << "the type did not end";
  EXPECT_TRUE(status->signaled);
  EXPECT_EQ(status->signal, SIGTERM);
  EXPECT_TRUE(terminal->Modes().c_lflag & ICANON);
}

// Past the file size limit the write fails instead of the limit's signal ending the program:
// the failure report says "Disk full" and the program ends by its own key wait.
TEST_F(QorvAppEndToEnd, AFileSizeLimitIsADiskFull) {
  const WorkedExample example = testing::WorkedExamples()[2];
  constexpr rlim_t kLimit = 100;
  Start({{RLIMIT_FSIZE, kLimit}});
  terminal->Send("\x1b[A\r");
  ASSERT_TRUE(terminal->WaitForText(9, "program for QOrV eh?")) << terminal->screen().Text();
  terminal->Send("yes\r");
  AnswerForm(example);
  ASSERT_TRUE(terminal->WaitFor([](const e2e::EmulatedTerminal& screen) {
    return screen.Text().find("Disk full in module QORVAPP") != std::string::npos;
  })) << terminal->screen().Text();
  const std::optional<e2e::ExitStatus> status = EndTheReport();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  EXPECT_EQ(testing::ReadFile(TextsOf(example.role).recordFile).size(), kLimit);
  EXPECT_TRUE(terminal->Modes().c_lflag & ICANON);
}

// A record sent in an earlier run is kept byte for byte when a hangup or a termination ends a
// later run of the same role before its first answer is written.
TEST_F(QorvAppEndToEnd, ARunEndedFromOutsideBeforeAnyAnswerKeepsTheOldRecord) {
  const std::string old = testing::RecordBytes(testing::WorkedExamples()[0].lines);
  for (const bool hangUp : {true, false}) {
    { std::ofstream("qorv.art", std::ios::binary) << old; }
    Start();
    terminal->Send("\r");
    ASSERT_TRUE(terminal->WaitForText(9, "do art for QOrV eh?")) << terminal->screen().Text();
    terminal->Send("yes\r");
    ASSERT_TRUE(terminal->WaitForText(9, "What's yo' handle?")) << terminal->screen().Text();
    if (hangUp) {
      terminal->HangUp();
    } else {
      terminal->Signal(SIGTERM);
    }
    ASSERT_TRUE(terminal->WaitExit().has_value());
    EXPECT_EQ(testing::ReadFile("qorv.art"), old) << (hangUp ? "hangup" : "SIGTERM");
  }
}

// Screens copied from a DOS disk have upper-case names; DOS found them whatever the case.
TEST_F(QorvAppEndToEnd, KitScreensWithUpperCaseNamesAreFound) {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::string upper = entry.path().filename().string();
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::filesystem::rename(entry.path(), upper);
  }
  ASSERT_TRUE(std::filesystem::exists("QORVSTRT.ANS"));
  Launch();
  ASSERT_TRUE(terminal->WaitFor(StartScreenAwaited)) << terminal->screen().Text();
  EXPECT_TRUE(ScreenShows("welcome")) << terminal->screen().Text();
  EXPECT_FALSE(ScreenShows("File not found")) << terminal->screen().Text();
}

// A FIFO as a kit screen or as the record never blocks the program: the screen is refused as
// DOS refused what it could not open, the record with the failure report and the reason on
// standard error once the terminal is back.
TEST_F(QorvAppEndToEnd, FifosAsAScreenAndAsTheRecordAreRefusedAtOnce) {
  std::filesystem::remove("qorvstrt.ans");
  ASSERT_EQ(mkfifo("qorvstrt.ans", 0666), 0);
  ASSERT_EQ(mkfifo("qorv.art", 0666), 0);
  Launch();
  ASSERT_TRUE(terminal->WaitFor(StartScreenAwaited)) << terminal->screen().Text();
  EXPECT_TRUE(ScreenShows("Access denied - qorvstrt.ans")) << terminal->screen().Text();
  terminal->Send("\r");
  ASSERT_TRUE(terminal->WaitForText(18, "apply as artist")) << terminal->screen().Text();
  terminal->Send("\r");
  ASSERT_TRUE(terminal->WaitFor([this](const e2e::EmulatedTerminal&) {
    return ScreenShows("Path/File access error in module QORVAPP  at address ");
  })) << terminal->screen().Text();
  ASSERT_TRUE(EndTheReport().has_value());
  const std::string record = (std::filesystem::current_path() / "qorv.art").string();
  EXPECT_TRUE(ShowsWrapped("qorvapp: cannot open " + record + ": not a regular file"))
      << terminal->screen().Text();
}

// A terminal that cannot move the cursor gets one line on standard error and nothing else;
// the record already in the folder is left as it was.
TEST_F(QorvAppEndToEnd, ATerminalWithoutCursorMovementIsRefusedBeforeAnyRecordIsTouched) {
  const std::string kept = "\"an earlier record\"\r\n";
  std::ofstream("qorv.art", std::ios::binary) << kept;
  e2e::LaunchOptions options;
  options.argv = {QORVAPP_BINARY};
  options.setEnvironment = {{"TERM", "dumb"}};
  std::string error;
  terminal = PtyTerminal::Launch(options, error);
  ASSERT_NE(terminal, nullptr) << error;
  const std::optional<e2e::ExitStatus> status = terminal->WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 1);
  EXPECT_TRUE(
      ShowsWrapped("qorvapp: the terminal (TERM=dumb) cannot move the cursor; the form needs a terminal "
                   "with cursor movement and colour"))
      << terminal->screen().Text();
  EXPECT_EQ(terminal->screen().RowText(1).rfind("qorvapp: ", 0), 0u)
      << "the first row, nothing drawn before it";
  EXPECT_EQ(testing::ReadFile("qorv.art"), kept);
}

// Started in a folder without the kit, qorvapp shows the installed kit's screens; the record
// is still made in the folder it was started in, here one where no file can be created, which
// the report and the line on standard error say.
TEST_F(QorvAppEndToEnd, TheInstalledKitAndAFolderWhereNothingCanBeCreated) {
  const std::filesystem::path kit = QORV_KIT_FOLDER;
  if (kit.string().rfind(QORV_BINARY_DIR, 0) != 0)
    GTEST_SKIP() << "the kit folder is not the test build's own";
  ASSERT_TRUE(std::filesystem::exists(kit / "qorvstrt.ans")) << "the build puts the screens in " << kit;
  const char* folder = "/sys";  // even root cannot create a file there
  const int created = open("/sys/qorv.art", O_WRONLY | O_CREAT, 0666);
  if (created >= 0) GTEST_SKIP() << "a file can be created in " << folder;
  const int error = errno;
  e2e::LaunchOptions options;
  options.argv = {QORVAPP_BINARY};
  options.workingDirectory = folder;
  options.setEnvironment = {{"TERM", "xterm-256color"}};
  std::string launchError;
  terminal = PtyTerminal::Launch(options, launchError);
  ASSERT_NE(terminal, nullptr) << launchError;
  ASSERT_TRUE(terminal->WaitFor(StartScreenAwaited)) << terminal->screen().Text();
  EXPECT_TRUE(ScreenShows("welcome")) << terminal->screen().Text();
  terminal->Send("\r");
  ASSERT_TRUE(terminal->WaitForText(18, "apply as artist")) << terminal->screen().Text();
  terminal->Send("\r");
  const std::string message(
      console::FileErrorMessage(platform::dos::ErrorFromErrno(error, platform::dos::FailedCall::Create)));
  ASSERT_TRUE(terminal->WaitFor([&](const e2e::EmulatedTerminal&) {
    return ScreenShows(message + " in module QORVAPP  at address ");
  })) << terminal->screen().Text();
  ASSERT_TRUE(EndTheReport().has_value());
  EXPECT_TRUE(ShowsWrapped(std::string("qorvapp: cannot create /sys/qorv.art: ") + std::strerror(error)))
      << terminal->screen().Text();
}

}  // namespace
}  // namespace application
