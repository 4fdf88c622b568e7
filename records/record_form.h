// A record read against its role's form: for each of the thirteen lines the question the form
// asked and the answer, the line without the fixed text qorvapp wrote before it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "application/role.h"
#include "records/record_file.h"

namespace records {

// The role of a record file by its name's ending (qorv.art, NAME.mus, NAME.pgm); none else.
std::optional<application::Role> RoleOfRecordName(std::string_view fileName);

const char* RoleName(application::Role role);

// The question of step `line` (from 0) of the role's form, its lines joined by blanks.
std::string QuestionOf(application::Role role, std::size_t line);

struct RecordAnswers {
  std::array<std::string, kRecordLines> answers;  // in code page 437, as the lines hold them
  std::optional<RecordProblem> problem;           // a line that is not the form's
};

// Each line must begin with the fixed text of its role's line (lines 9 to 11 with the handle).
RecordAnswers AnswersOf(application::Role role, const std::array<std::string, kRecordLines>& lines);

}  // namespace records
