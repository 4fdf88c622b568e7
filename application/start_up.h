// The program entry of qorvapp: the start screen once, then the menu screen with its role
// menu, polled until a role is chosen (its entry runs) or Escape ends the run. A declined
// role comes back here and the whole menu screen is built again.
#pragma once

#include <cstdint>
#include <string>

#include "application/answers.h"
#include "application/role.h"
#include "console/console.h"
#include "toolkit/frame.h"
#include "toolkit/pick_menu.h"

namespace application {

// The mouse reading and the key of one pass of the poll loop, and the item it chose.
struct MenuPoll {
  std::int16_t buttons = 0;
  std::int16_t row = 1;
  std::int16_t column = 1;
  std::string key;
  std::int16_t choice = 0;
};

// Everything the program keeps for the whole run besides the console state.
struct QorvApp {
  toolkit::FrameColors frameColors;
  toolkit::PickMenu menu;
  MenuPoll poll;
  Answers answers;
};

// Runs the program on the console until it ends (always through platform::ProgramExit).
[[noreturn]] void RunQorvApp(console::ConsoleState& console, QorvApp& app);

// Steps 1 to 7: the start screen, left with Enter.
void ShowStartScreen(console::ConsoleState& console, QorvApp& app);

// Steps 8 to 18: the menu screen built from the start, the first item highlighted.
void BuildMenuScreen(console::ConsoleState& console, QorvApp& app);

// Polls mouse and keyboard until a role is chosen; Escape clears the screen and ends the run.
Role PollRoleMenu(console::ConsoleState& console, QorvApp& app);

// The role a chosen item leads to, by its text with the blanks at both ends removed; false
// for any other text.
bool RoleForItem(const std::string& item, Role& role);

}  // namespace application
