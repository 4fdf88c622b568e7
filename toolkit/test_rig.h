// For tests only: a whole console over a machine on the scripted host, as a program entry
// would build it, with a mouse driver of three buttons unless a test removes it.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "platform/dos/console_device.h"
#include "platform/dos/files.h"
#include "platform/host/scripted/golden_grid.h"
#include "platform/host/scripted/scripted_host.h"
#include "platform/machine.h"

namespace toolkit::testing {

struct ConsoleRig {
  explicit ConsoleRig(bool withMouse = true, std::vector<std::string> environment = {}) {
    if (withMouse) {
      machine.mouse.Install(3);
    }
    console.environment = std::move(environment);
  }

  platform::Machine machine;
  platform::ScriptedHost host{machine};
  platform::dos::FileServices files;
  platform::dos::ConsoleDevice device{machine.screen, machine.speaker};
  console::ConsoleState console{machine, host, files, device, {}, {}};

  std::string Text(int row, int column, int length) const {
    return platform::TextAt(machine.screen, row, column, length);
  }
  std::uint8_t Attribute(int row, int column) const { return machine.screen.At(row, column).attribute; }
};

// The attribute the console writes for a colour pair, for readable expectations.
constexpr std::uint8_t AttributeOf(int foreground, int background) {
  return static_cast<std::uint8_t>((background & 7) * 16 + (foreground & 15) + (foreground >= 16 ? 128 : 0));
}

}  // namespace toolkit::testing
