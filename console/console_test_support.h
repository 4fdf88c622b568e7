// A whole console on the scripted host for the tests: the machine, the host, DOS's files and
// console device, and helpers to run console code until it ends the program.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/dos/console_device.h"
#include "platform/dos/files.h"
#include "platform/host/scripted/golden_grid.h"
#include "platform/host/scripted/scripted_host.h"

namespace console::testing {

// A host over the scripted one that remembers the hardware cursor at every wait for input:
// what the user saw while the program waited.
class WatchingHost final : public platform::Host {
 public:
  WatchingHost(platform::Machine& machine, platform::ScriptedHost& inner)
      : machine_(machine), inner_(inner) {}
  const platform::Clock& clock() const override { return inner_.clock(); }
  void Present() override { inner_.Present(); }
  void AwaitInput(platform::Nanoseconds maxWait) override {
    cursors.push_back(machine_.screen.cursor());
    inner_.AwaitInput(maxWait);
  }
  std::vector<platform::HardwareCursor> cursors;

 private:
  platform::Machine& machine_;
  platform::ScriptedHost& inner_;
};

struct ConsoleRig {
  explicit ConsoleRig(platform::dos::StandardStreams streams = {}, std::vector<std::string> environment = {})
      : console(machine, watching, files, device, std::move(environment), streams) {}

  // Runs `body` on the console; the exit code when it ended the program.
  std::optional<int> Run(const std::function<void(ConsoleState&)>& body) {
    return platform::RunUntilExit([&] { body(console); });
  }
  // The row's text without its trailing blanks.
  std::string Row(int row) const {
    std::string text = platform::RowText(machine.screen, row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  std::uint8_t AttributeAt(int row, int column) const { return machine.screen.At(row, column).attribute; }
  int Beeps() {
    host.Present();
    return host.beeps();
  }

  platform::Machine machine;
  platform::ScriptedHost host{machine};
  WatchingHost watching{machine, host};
  platform::dos::FileServices files;
  platform::dos::ConsoleDevice device{machine.screen, machine.speaker};
  ConsoleState console;
};

// The first row whose text starts with `prefix`, or 0.
inline int RowStartingWith(const ConsoleRig& rig, std::string_view prefix) {
  for (int row = 1; row <= platform::kTextRows; ++row) {
    if (rig.Row(row).starts_with(prefix)) return row;
  }
  return 0;
}

// Runs `body`, which must end the run with the failure report of `message`; a key for the
// report's key wait comes after its pause. The row of the message line.
inline int ExpectFailure(ConsoleRig& rig, const std::function<void(ConsoleState&)>& body,
                         std::string_view message) {
  rig.host.After(std::chrono::seconds(1)).Press(platform::keys::kEnter);
  EXPECT_EQ(rig.Run(body), 0) << message;
  const int row = RowStartingWith(rig, std::string(message) + " in module QORVAPP  at address ");
  EXPECT_NE(row, 0) << message << "\n" << platform::DescribeScreen(rig.machine.screen);
  return row;
}

// The text of `length` cells from (row, column) on.
inline std::string CellsAt(const ConsoleRig& rig, int row, int column, int length) {
  return platform::TextAt(rig.machine.screen, row, column, length);
}

}  // namespace console::testing
