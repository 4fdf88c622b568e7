// Everything here is written black on light grey into the fields the kit's form screen
// leaves for it; the screen itself comes from the command interpreter's `type`.
#include "application/role_forms.h"

#include "application/application_record.h"

namespace application {
namespace {

using console::ConsoleState;

constexpr std::int16_t kBlack = 0;
constexpr std::int16_t kLightGrey = 7;

void WriteAt(ConsoleState& console, std::int16_t row, std::int16_t column, const std::string& text) {
  console::MoveCursor(console, row, column);
  console::WriteLine(console, text);
}

void AskConfirmation(ConsoleState& console, Answers& answers, Role role) {
  console::ClearScreen(console);
  console::RunCommand(console, "type qorvapp.ans");
  console::OpenRecordFile(console, TextsOf(role).recordFile);
  console::SetColors(console, kBlack, kLightGrey);
  WriteAt(console, 8, 31, "So...you want to");
  WriteAt(console, 9, 30, TextsOf(role).confirmLine);
  WriteAt(console, 10, 34, "(yes/no)");
  console::MoveCursor(console, 18, 13);
  console::ReadAnswer(console, answers.confirm);
}

// The closing screen carries the role tag twice; the Enter that leaves it is read where the
// second tag's line end left the cursor, and what is typed there is not kept.
[[noreturn]] void RunClosingSequence(ConsoleState& console, Role role) {
  console::SetColors(console, kLightGrey, kBlack);
  console::ClearScreen(console);
  console::RunCommand(console, "type qorvdone.ans");
  console::SetColors(console, kBlack, kLightGrey);
  WriteAt(console, 9, 29, TextsOf(role).tag);
  WriteAt(console, 11, 32, TextsOf(role).tag);
  console::SetColors(console, kLightGrey, kBlack);
  std::string farewell;
  console::ReadAnswer(console, farewell);
  console::RunCommand(console, "type qorvend.ans");
  console::EndProgram(console);
}

}  // namespace

bool IsConfirmed(const std::string& confirm) {
  return confirm == "YES" || confirm == "yes" || confirm == "Yes";
}

void RunFormStep(ConsoleState& console, Answers& answers, const FormStep& step) {
  for (const ScreenWrite& write : step.writes) {
    WriteAt(console, write.row, write.column, write.text);
  }
  for (const AnswerField& field : step.fields) {
    console::MoveCursor(console, field.row, field.column);
    console::ReadAnswer(console, answers.*field.slot);
  }
}

void RunRole(ConsoleState& console, Answers& answers, Role role) {
  AskConfirmation(console, answers, role);
  if (!IsConfirmed(answers.confirm)) {
    console::CloseRecordFile(console);
    return;
  }
  for (const FormStep& step : FormOf(role)) {
    RunFormStep(console, answers, step);
  }
  WriteApplicationRecord(console, role, answers);
  RunClosingSequence(console, role);
}

}  // namespace application
