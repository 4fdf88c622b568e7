// fliview: plays the kit's intro, lists the FLI files of the current folder, asks for one and
// plays it until a key is pressed. Besides --help and --version it takes no arguments; the exit
// status is 0 on every path of the viewer itself.
#include <iostream>
#include <string>

#include "entry/command_line.h"
#include "platform/dos/command_interpreter.h"
#include "platform/dos/files.h"
#include "platform/dos/standard_io.h"
#include "platform/dos/standard_streams.h"
#include "platform/host/display/display_host.h"
#include "platform/host/display/terminal_console.h"
#include "platform/machine.h"
#include "platform/program_exit.h"
#include "viewer/engine.h"
#include "viewer/viewer_flow.h"

namespace {

constexpr entry::Program kProgram{
    .name = "fliview",
    .synopsis = "usage: fliview\n",
    .description =
        "Plays the kit's intro play.dat, lists the FLI files of the current folder, asks for\n"
        "one and plays it until a key is pressed: in a window when a display server answers,\n"
        "else on a terminal of 256 colours, else not at all.\n",
};

}  // namespace

int main(int argc, char** argv) {
  if (std::optional<int> answered =
          entry::AnswerHelpOrVersion(kProgram, entry::Arguments(argc, argv), std::cout, std::cerr)) {
    return *answered;
  }
  platform::Machine machine;
  platform::display::Displays displays = platform::display::OpenDisplays(machine.vga, "fliview");
  platform::display::DisplayHost host(machine, std::move(displays.terminal), std::move(displays.graphics));
  // The intro comes from the current folder, else from the installed kit.
  platform::dos::FileServices files(QORV_KIT_FOLDER);
  viewer::Engine engine(machine, host, files);
  platform::display::TerminalConsole console(machine, host, host);
  platform::dos::ProcessRedirection redirection;
  platform::dos::StandardIo io(machine, host, console, redirection, platform::dos::DetectStandardStreams(),
                               viewer::kNameBufferBytes - 1);
  viewer::ViewerState state{engine, io, platform::dos::ProcessEnvironment()};
  try {
    viewer::RunViewer(state);
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  }
}
