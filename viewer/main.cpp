// fliview: plays the kit's intro, lists the FLI files of the current folder, asks for one and
// plays it until a key is pressed, with exit status 0 on every path. Given files, it plays each
// of them until a key instead, as Linux players do.
#include <iostream>
#include <string>

#include "entry/command_line.h"
#include "platform/dos/command_interpreter.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/standard_io.h"
#include "platform/dos/standard_streams.h"
#include "platform/host/display/display_host.h"
#include "platform/machine.h"
#include "platform/program_exit.h"
#include "viewer/engine.h"
#include "viewer/viewer_flow.h"

namespace {

constexpr entry::Program kProgram{
    .name = "fliview",
    .synopsis = "usage: fliview\n       fliview FILE...\n",
    .description =
        "Without FILE: plays the kit's intro play.dat, lists the FLI files of the current\n"
        "folder, asks for one and plays it until a key is pressed, with exit status 0.\n"
        "With FILE...: plays each file until a key is pressed, one after the other (no\n"
        "intro, no listing, no prompt); exit status 1 when a file could not be played.\n"
        "Animations show in a window when a display server answers, else on a terminal\n"
        "of at least 40x13: in pixels when it answers that it shows kitty or sixel\n"
        "graphics, else in half blocks when it has 256 colours, else not at all.\n"
        "FLIVIEW_PICTURE=kitty, sixel or cells (half blocks) draws on the terminal that\n"
        "way, window or not; FLIVIEW_PICTURE=none shows no animation at all.\n",
};

// The names Linux hands over, as the DOS services take them (code page 437) and as given.
std::vector<viewer::GivenFile> GivenFiles(const std::vector<std::string>& fileSystemNames) {
  std::vector<viewer::GivenFile> files;
  for (const std::string& name : fileSystemNames) files.push_back({platform::dos::DosName(name), name});
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  const entry::CommandLine line =
      entry::TakeOperands(kProgram, entry::Arguments(argc, argv), entry::kAnyCount, std::cout, std::cerr);
  if (line.exitStatus) return *line.exitStatus;
  platform::Machine machine;
  platform::display::Displays displays = platform::display::OpenDisplays(machine.vga, "fliview");
  platform::display::DisplayHost host(machine, std::move(displays.terminal), std::move(displays.graphics));
  // The intro comes from the current folder, else from the installed kit.
  platform::dos::FileServices files(QORV_KIT_FOLDER);
  viewer::Engine engine(machine, host, files);
  platform::dos::ProcessRedirection redirection;
  platform::dos::StandardIo io(machine, host, host.console(), redirection,
                               platform::dos::DetectStandardStreams(), viewer::kNameBufferBytes - 1);
  viewer::ViewerState state{engine, io, platform::dos::ProcessEnvironment()};
  try {
    if (line.operands.empty()) viewer::RunViewer(state);
    viewer::RunFiles(state, GivenFiles(line.operands), std::cerr);
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  }
}
