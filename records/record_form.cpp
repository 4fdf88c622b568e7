#include "records/record_form.h"

#include <algorithm>
#include <map>

#include "application/application_record.h"
#include "application/form_tables.h"

namespace records {
namespace {

using application::Answers;
using application::Role;

constexpr std::array<std::pair<std::string_view, Role>, 3> kEndings = {{
    {".art", Role::artist},
    {".mus", Role::musician},
    {".pgm", Role::programmer},
}};

// Every slot of the role's form holds `mark`; the handle is `handle` when given.
Answers Marked(Role role, char mark, const std::optional<std::string>& handle) {
  Answers answers;
  for (const application::FormStep& step : application::FormOf(role)) {
    for (const application::AnswerField& field : step.fields) answers.*(field.slot) = std::string(1, mark);
  }
  if (handle) answers.handle = *handle;
  return answers;
}

// What qorvapp writes before the first answer of each line, up to its last blank, so that a
// letter joined to an answer ("QOrV -- Q" + "uiet") stays with the answer. Without a handle
// the handle counts as an answer too.
std::array<std::string, kRecordLines> FixedTexts(Role role, const std::optional<std::string>& handle) {
  const auto ones = application::RecordLines(role, Marked(role, '\x01', handle));
  const auto twos = application::RecordLines(role, Marked(role, '\x02', handle));
  std::array<std::string, kRecordLines> fixed;
  for (std::size_t line = 0; line < kRecordLines; ++line) {
    const std::string& one = ones[line];
    const std::string& two = twos[line];
    const std::size_t same =
        std::mismatch(one.begin(), one.end(), two.begin(), two.end()).first - one.begin();
    const std::size_t blank = one.rfind(' ', same == 0 ? 0 : same - 1);
    if (blank != std::string::npos && blank < same) fixed[line] = one.substr(0, blank + 1);
  }
  return fixed;
}

// A role's fixed texts, worked out once: line 1's with the handle as its answer, the others'
// without the handle, and which of them begin with the handle (lines 9 to 11).
struct RoleFixedTexts {
  std::array<std::string, kRecordLines> first;
  std::array<std::string, kRecordLines> rest;
  std::array<bool, kRecordLines> afterHandle{};
};

RoleFixedTexts WorkOutFixedTexts(Role role) {
  RoleFixedTexts texts{FixedTexts(role, std::nullopt), FixedTexts(role, std::string()), {}};
  const std::string mark = "\x03";
  const std::array<std::string, kRecordLines> marked = FixedTexts(role, mark);
  for (std::size_t line = 0; line < kRecordLines; ++line)
    texts.afterHandle[line] = marked[line].starts_with(mark);
  return texts;
}

const RoleFixedTexts& FixedTextsOf(Role role) {
  static const std::array<RoleFixedTexts, 3> roles = {WorkOutFixedTexts(Role::artist),
                                                      WorkOutFixedTexts(Role::musician),
                                                      WorkOutFixedTexts(Role::programmer)};
  return roles.at(static_cast<std::size_t>(role));
}

}  // namespace

std::optional<Role> RoleOfRecordName(std::string_view fileName) {
  for (const auto& [ending, role] : kEndings) {
    if (fileName.size() > ending.size() && fileName.ends_with(ending)) return role;
  }
  return std::nullopt;
}

const char* RoleName(Role role) {
  switch (role) {
    case Role::artist: return "artist";
    case Role::musician: return "musician";
    case Role::programmer: return "programmer";
  }
  return "";
}

// The question lines are the texts written in rows 7 to 11; where one row is written twice,
// the later text is the one on screen.
std::string QuestionOf(Role role, std::size_t line) {
  std::map<int, std::string> rows;
  const std::vector<application::FormStep> form = application::FormOf(role);
  for (const application::ScreenWrite& write : form.at(line).writes) {
    const std::size_t first = write.text.find_first_not_of(' ');
    if (write.row < 7 || write.row > 11 || first == std::string::npos) continue;
    rows[write.row] = write.text.substr(first, write.text.find_last_not_of(' ') + 1 - first);
  }
  std::string question;
  for (const auto& [row, text] : rows) question += (question.empty() ? "" : " ") + text;
  return question;
}

RecordAnswers AnswersOf(Role role, const std::array<std::string, kRecordLines>& lines) {
  RecordAnswers read;
  const RoleFixedTexts& texts = FixedTextsOf(role);
  for (std::size_t line = 0; line < kRecordLines; ++line) {
    const std::string fixed = line == 0                 ? texts.first[0]
                              : texts.afterHandle[line] ? read.answers[0] + texts.rest[line]
                                                        : texts.rest[line];
    if (!lines[line].starts_with(fixed)) {
      read.problem = RecordProblem{line + 1, std::nullopt,
                                   std::string("the line is not the ") + RoleName(role) +
                                       "'s: it does not begin with \"" + fixed + "\""};
      return read;
    }
    read.answers[line] = lines[line].substr(fixed.size());
  }
  return read;
}

}  // namespace records
