// The record's line texts. Lines 9 to 11 begin with the handle itself; line 11 keeps a comma
// before the ampersand and line 13 joins the small "r", as the group's form always had them.
#include "application/application_record.h"

namespace application {
namespace {

std::string ExperienceLabel(Role role) {
  return role == Role::artist ? "Years of art experience: " : "Years of experience: ";
}

const char* SpecialtyJoint(Role role) {
  return role == Role::programmer ? " programs with: " : " specializes in: ";
}

std::string CommitmentLabel(Role role) {
  return role == Role::programmer ? "Available to program at our disposal: "
                                  : "Quantity of Quality pieces per month: ";
}

}  // namespace

std::array<std::string, kRecordLines> RecordLines(Role role, const Answers& a) {
  return {
      "Handle: " + a.handle,
      "Real Name: " + a.realName,
      "Age: " + a.age,
      "D.O.B.: " + a.birthDate,
      "2-letter abbreviation: " + a.abbreviation,
      "Phone number: " + a.phone,
      "Years BBS'ing: " + a.yearsBbs,
      ExperienceLabel(role) + a.yearsInRole,
      a.handle + SpecialtyJoint(role) + a.specialty,
      a.handle + " has accounts on " + a.board1 + " & " + a.board2,
      a.handle + " has heard of " + a.heardOf1 + ", " + a.heardOf2 + ", " + "& " + a.heardOf3,
      CommitmentLabel(role) + a.commitment,
      "QOrV -- " + ("Q" + a.acrostic1) + " " + ("O" + a.acrostic2) + " " + ("r" + a.acrostic3) + " " +
          ("V" + a.acrostic4),
  };
}

void WriteApplicationRecord(console::ConsoleState& console, Role role, const Answers& answers) {
  for (const std::string& line : RecordLines(role, answers)) {
    console::WriteRecordLine(console, line);
  }
  console::CloseRecordFile(console);
}

}  // namespace application
