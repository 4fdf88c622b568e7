// The role entry: the form screen, the role's record file and the confirmation question; on a
// yes the thirteen-step form, the record and the closing screens, which end the program.
#pragma once

#include "application/answers.h"
#include "application/form_tables.h"
#include "application/role.h"
#include "console/console.h"

namespace application {

// Comes back only when the confirmation is declined (its record file then closed empty);
// otherwise it ends the program.
void RunRole(console::ConsoleState& console, Answers& answers, Role role);

// Only these three spellings, byte for byte, start the form.
bool IsConfirmed(const std::string& confirm);

// Each write, then each answer field read into its slot.
void RunFormStep(console::ConsoleState& console, Answers& answers, const FormStep& step);

}  // namespace application
