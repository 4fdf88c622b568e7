// Test support: a whole console on the scripted host, as a program entry would build it (the
// machine, DOS's files and console device), with or without a mouse driver, and helpers to run
// console code until it ends the program and to read the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "platform/dos/console_device.h"
#include "platform/dos/files.h"
#include "platform/host/scripted/scripted_host.h"
#include "platform/machine.h"
#include "tests/support/golden_grid.h"

namespace test_support {

// A host over the scripted one that remembers the hardware cursor at every wait for input:
// what the user saw while the program waited.
class WatchingHost final : public platform::Host {
 public:
  WatchingHost(platform::Machine& machine, platform::ScriptedHost& inner)
      : machine_(machine), inner_(inner) {}
  const platform::Clock& clock() const override { return inner_.clock(); }
  void Present() override { inner_.Present(); }

  std::vector<platform::HardwareCursor> cursors;

 private:
  void TakeInput(platform::Nanoseconds maxWait) override;

  platform::Machine& machine_;
  platform::ScriptedHost& inner_;
};

// Installed: a driver with three buttons.
enum class Mouse { Absent, Installed };

struct RigOptions {
  Mouse mouse = Mouse::Absent;
  platform::dos::StandardStreams streams{};
  std::vector<std::string> environment{};
};

struct ConsoleRig {
  explicit ConsoleRig(RigOptions options = {});

  // Runs `body` on the console; the exit code when it ended the program.
  std::optional<int> Run(const std::function<void(console::ConsoleState&)>& body);
  // The row's text without its trailing blanks.
  std::string Row(int row) const;
  // The text of `length` cells from (row, column) on.
  std::string Text(int row, int column, int length) const;
  std::uint8_t AttributeAt(int row, int column) const { return machine.screen.At(row, column).attribute; }
  int Beeps();

  platform::Machine machine;
  platform::ScriptedHost host{machine};
  WatchingHost watching{machine, host};
  platform::dos::FileServices files;
  platform::dos::ConsoleDevice device{machine.screen, machine.speaker};
  console::ConsoleState console;
};

// The first row whose text starts with `prefix`, or 0.
int RowStartingWith(const ConsoleRig& rig, std::string_view prefix);

// Runs `body`, which must end the run with the failure report of `message`; a key for the
// report's key wait comes after its pause. The row of the message line.
int ExpectFailure(ConsoleRig& rig, const std::function<void(console::ConsoleState&)>& body,
                  std::string_view message);

// The attribute the console writes for a colour pair, for readable expectations.
constexpr std::uint8_t AttributeOf(int foreground, int background) {
  return static_cast<std::uint8_t>((background & 7) * 16 + (foreground & 15) + (foreground >= 16 ? 128 : 0));
}

}  // namespace test_support
