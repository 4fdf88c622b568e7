// The role forms as data: thirteen steps, each a list of texts written into fixed cells of
// the form screen, then the cells where answers are read. The three roles share the
// artist's form and differ in a few writes and one answer cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "application/answers.h"
#include "application/role.h"

namespace application {

struct ScreenWrite {
  std::int16_t row = 1;
  std::int16_t column = 1;
  std::string text;
  friend bool operator==(const ScreenWrite&, const ScreenWrite&) = default;
};

struct AnswerField {
  std::int16_t row = 1;
  std::int16_t column = 1;
  AnswerSlot slot = nullptr;
  friend bool operator==(const AnswerField&, const AnswerField&) = default;
};

struct FormStep {
  std::vector<ScreenWrite> writes;
  std::vector<AnswerField> fields;
};

inline constexpr std::size_t kFormSteps = 13;

// The role's thirteen steps, in order.
std::vector<FormStep> FormOf(Role role);

}  // namespace application
