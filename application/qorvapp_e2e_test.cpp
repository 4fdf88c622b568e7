// The qorvapp program end to end: the real binary in a pseudo-terminal read by libvterm, in a
// fresh copy of the kit, worked by keys and by mouse reports as a terminal sends them.
#include <signal.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "application/form_tables.h"
#include "application/test_kit.h"
#include "tests/e2e/pty_terminal.h"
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

  void Start(std::vector<std::pair<int, rlim_t>> limits = {}) {
    Launch(std::move(limits));
    ASSERT_NE(terminal, nullptr);
    ASSERT_TRUE(terminal->WaitFor([](const e2e::EmulatedTerminal& screen) {
      return screen.cursorVisible() && screen.cursorRow() == 25 && screen.cursorColumn() == 79;
    })) << "the start screen's answer is not awaited:\n"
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
  ASSERT_TRUE(terminal->WaitFor([](const e2e::EmulatedTerminal& screen) {
    return screen.cursorVisible() && screen.cursorRow() == 25 && screen.cursorColumn() == 79;
  })) << "the start screen's answer is not awaited:\n"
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
  // Keys typed during the report's pause are dropped: one is typed until the key wait takes it.
  std::optional<e2e::ExitStatus> status;
  for (int tries = 0; !status && tries < 100; ++tries) {
    terminal->Send("\r");
    status = terminal->WaitExit(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  EXPECT_EQ(testing::ReadFile(TextsOf(example.role).recordFile).size(), kLimit);
  EXPECT_TRUE(terminal->Modes().c_lflag & ICANON);
}

}  // namespace
}  // namespace application
