// The host contract's steps on a real host, for the contract test to read from a terminal:
// `text` on the terminal host, `picture` on the display host (the terminal's picture when there
// is no X display, else the window). Each step's wait is ended by a key, which the test types
// once the host shows the machine as the step left it; the test checks nothing else of timing.
#include <cstdio>
#include <iostream>
#include <string>

#include "entry/command_line.h"
#include "platform/host/display/display_host.h"
#include "platform/host/terminal/terminal_host.h"
#include "platform/program_exit.h"
#include "tests/support/host_contract.h"

namespace {

using platform::Machine;
using test_support::ContractStep;
using test_support::StepInput;

bool PointerAt(const Machine& machine, int row, int column) {
  return machine.mouse.y() / platform::kMouseUnitsPerCell + 1 == row &&
         machine.mouse.x() / platform::kMouseUnitsPerCell + 1 == column;
}

void RunSteps(Machine& machine, platform::Host& host, const std::vector<ContractStep>& steps) {
  for (const ContractStep& step : steps) {
    if (step.input.kind == StepInput::Kind::PointerToCell) {
      while (!PointerAt(machine, step.input.row, step.input.column)) host.AwaitInput(platform::kUntilInput);
    }
    step.act(machine, host);
    while (machine.keyboard.Empty()) host.AwaitInput(platform::kUntilInput);
    machine.keyboard.Take();
  }
}

constexpr entry::Program kProgram{
    .name = "host_contract_probe",
    .synopsis = "usage: host_contract_probe text|picture\n",
    .description =
        "Runs the host contract's steps on the terminal host (text) or the display host\n"
        "(picture), each step's wait ended by a key.\n",
};

int RunText(Machine& machine) {
  std::unique_ptr<platform::terminal::TerminalHost> host =
      platform::terminal::OpenTerminalHost(machine, kProgram.name);
  if (!host) return 1;
  RunSteps(machine, *host, test_support::TextSteps());
  return 0;
}

int RunPicture(Machine& machine) {
  platform::display::Displays displays = platform::display::OpenDisplays(machine.vga, "host contract");
  platform::display::DisplayHost host(machine, std::move(displays.terminal), std::move(displays.graphics));
  RunSteps(machine, host, test_support::PictureSteps());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const entry::CommandLine line =
      entry::TakeOperands(kProgram, entry::Arguments(argc, argv), 1, std::cout, std::cerr);
  if (line.exitStatus) return *line.exitStatus;
  Machine machine;
  try {
    if (line.operands[0] == "text") return RunText(machine);
    if (line.operands[0] == "picture") return RunPicture(machine);
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  }
  std::cerr << kProgram.synopsis;
  return 2;
}
