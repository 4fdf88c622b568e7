// Start-up and the role menu. The kit's screens are shown by the command interpreter's
// `type`; this program only paints its patches and menu over them and never saves anything
// under them, so every visit of the menu builds the screen again.
#include "application/start_up.h"

#include <array>
#include <string_view>
#include <utility>

#include "application/role_forms.h"
#include "toolkit/menu_input.h"

namespace application {
namespace {

using console::ConsoleState;

constexpr std::string_view kEscape = "\x1B";

constexpr std::array<std::string_view, 3> kRoleItems = {"  apply as artist  ", " apply as musician ",
                                                        "apply as programmer"};

constexpr std::array<std::pair<std::string_view, Role>, 3> kChosenTexts = {{
    {"apply as artist", Role::artist},
    {"apply as musician", Role::musician},
    {"apply as programmer", Role::programmer},
}};

std::string TrimmedOfBlanks(const std::string& text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) {
    return {};
  }
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// The menu's frame black on black with its items light blue on black. The top patch is drawn
// before these are set, so it takes them only from the second visit of the menu on.
void SetMenuColors(ConsoleState& console, QorvApp& app) {
  app.frameColors.borderFore = 0;
  app.frameColors.borderBack = 0;
  app.frameColors.fillFore = 9;
  app.frameColors.fillBack = 0;
  app.menu.normalFore = app.frameColors.fillFore;
  app.menu.normalBack = app.frameColors.fillBack;
  console::SetColors(console, 9, 0);
}

[[noreturn]] void LeaveAtEscape(ConsoleState& console) {
  console::MouseHide(console);
  console::SetColors(console, 7, 0);
  console::ClearScreen(console);
  console::EndProgram(console);
}

// One pass: the mouse first, then the key. A key other than Enter in the same pass as a
// press cancels the press's choice, since the key handler starts from no choice.
bool PollPass(ConsoleState& console, QorvApp& app, Role& role) {
  MenuPoll& poll = app.poll;
  toolkit::MouseTextStatus(console, poll.buttons, poll.column, poll.row);
  poll.key = console::PollKey(console);
  if (poll.key.empty() && (poll.buttons & toolkit::kLeftButton) == 0) {
    return false;
  }
  if ((poll.buttons & toolkit::kLeftButton) != 0) {
    toolkit::HandleMenuMouse(console, app.menu, poll.choice, poll.row, poll.column);
  }
  if (!poll.key.empty()) {
    toolkit::HandleMenuKey(console, app.menu, poll.key, poll.choice);
  }
  if (poll.choice != 0 && RoleForItem(app.menu.items[poll.choice], role)) {
    return true;
  }
  if (poll.key == kEscape) {
    LeaveAtEscape(console);
  }
  return false;
}

}  // namespace

bool RoleForItem(const std::string& item, Role& role) {
  const std::string chosen = TrimmedOfBlanks(item);
  for (const auto& [text, itemRole] : kChosenTexts) {
    if (chosen == text) {
      role = itemRole;
      return true;
    }
  }
  return false;
}

void ShowStartScreen(ConsoleState& console, QorvApp& app) {
  app.frameColors = toolkit::FrameColors{0, 0, 0, 0, 0, 0};
  console::ClearScreen(console);
  console::RunCommand(console, "echo off");
  console::ClearScreen(console);
  console::RunCommand(console, "type qorvstrt.ans");
  console::MoveCursor(console, 25, 79);
  std::string unused;
  console::ReadAnswer(console, unused);
}

void BuildMenuScreen(ConsoleState& console, QorvApp& app) {
  console::ClearScreen(console);
  console::RunCommand(console, "type qorvbar.ans");
  console::ResetTextViewport(console);
  std::int16_t buttonCount = 0;
  console::MouseReset(console, buttonCount);
  console::MouseSetPosition(console, 0, 0);
  toolkit::DrawFrame(console, app.frameColors, 1, 1, 4, 4, "");
  SetMenuColors(console, app);
  toolkit::DrawFrame(console, app.frameColors, 17, 1, 4, 2, "");
  console::MouseShow(console);
  app.menu.items = {1, {kRoleItems.begin(), kRoleItems.end()}};
  toolkit::CreatePickMenu(console, app.menu, app.frameColors, 17, 30, "");
}

Role PollRoleMenu(ConsoleState& console, QorvApp& app) {
  Role role = Role::artist;
  while (!PollPass(console, app, role)) {}
  return role;
}

void RunQorvApp(ConsoleState& console, QorvApp& app) {
  ShowStartScreen(console, app);
  while (true) {
    BuildMenuScreen(console, app);
    RunRole(console, app.answers, PollRoleMenu(console, app));
  }
}

}  // namespace application
