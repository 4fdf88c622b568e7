// The answer rules: how a typed line becomes the stored answer, as the BASIC input statement
// read one text item.
#pragma once

#include <string>
#include <string_view>

namespace console {

struct AnswerResult {
  bool accepted = false;  // false: more than one answer on the line, "Redo from start"
  std::string answer;
};

AnswerResult ApplyAnswerRules(std::string_view line);

}  // namespace console
