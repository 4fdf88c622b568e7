// The answer slots, shared by the three roles for the whole run and never cleared: a slot
// changes only when it is read again.
#pragma once

#include <string>

namespace application {

struct Answers {
  std::string confirm;
  std::string handle;
  std::string realName;
  std::string age;
  std::string birthDate;
  std::string abbreviation;
  std::string phone;
  std::string yearsBbs;
  std::string yearsInRole;
  std::string specialty;
  std::string board1;
  std::string board2;
  std::string heardOf1;
  std::string heardOf2;
  std::string heardOf3;
  std::string commitment;
  std::string acrostic1;
  std::string acrostic2;
  std::string acrostic3;
  std::string acrostic4;
};

// Names one slot of Answers, so the form tables can say where each answer goes.
using AnswerSlot = std::string Answers::*;

}  // namespace application
