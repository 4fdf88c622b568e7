// The three roles an applicant can apply for, and what tells them apart outside the form:
// the record file, the second line of the confirmation question and the role tag.
#pragma once

#include <string>

namespace application {

enum class Role { artist, musician, programmer };

struct RoleTexts {
  std::string recordFile;
  std::string confirmLine;
  std::string tag;
};

const RoleTexts& TextsOf(Role role);

}  // namespace application
