/*
 * Wires a console to a scripted host and turns what it leaves on the machine's screen into text
 * that tests can compare. Input waits pass through the watching host, which notes the cursor and
 * hands the wait on to the scripted one. Keys that a run needs must be scripted before it starts,
 * because the run holds the caller until its body ends.
 */
#include "tests/support/console_rig.h"

#include <gtest/gtest.h>

#include <chrono>

namespace test_support {

// The inner host's own present finds nothing new: this host's present came first.
void WatchingHost::TakeInput(platform::Nanoseconds maxWait) {
  cursors.push_back(machine_.screen.cursor());
  inner_.AwaitInput(maxWait);
}

ConsoleRig::ConsoleRig(RigOptions options)
    : console(machine, watching, files, device, std::move(options.environment), options.streams) {
  if (options.mouse == Mouse::Installed) machine.mouse.Install(3);
}

std::optional<int> ConsoleRig::Run(const std::function<void(console::ConsoleState&)>& body) {
  return platform::RunUntilExit([&] { body(console); });
}

std::string ConsoleRig::Row(int row) const {
  std::string text = platform::RowText(machine.screen, row);
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string ConsoleRig::Text(int row, int column, int length) const {
  return platform::TextAt(machine.screen, row, column, length);
}

int ConsoleRig::Beeps() {
  host.Present();
  return host.beeps();
}

int RowStartingWith(const ConsoleRig& rig, std::string_view prefix) {
  for (int row = 1; row <= platform::kTextRows; ++row) {
    if (rig.Row(row).starts_with(prefix)) return row;
  }
  return 0;
}

int ExpectFailure(ConsoleRig& rig, const std::function<void(console::ConsoleState&)>& body,
                  std::string_view message) {
  rig.host.After(std::chrono::seconds(1)).Press(platform::keys::kEnter);
  EXPECT_EQ(rig.Run(body), 0) << message;
  const int row = RowStartingWith(rig, std::string(message) + " in module QORVAPP  at address ");
  EXPECT_NE(row, 0) << message << "\n" << platform::DescribeScreen(rig.machine.screen);
  return row;
}

}  // namespace test_support
