// qorvapp: the QOrV application form on the terminal it is started in. The machine, the DOS
// services and the console are built here; the program itself runs until it ends through
// the platform's exit service, which unwinds to this entry.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "application/door_report.h"
#include "application/start_up.h"
#include "console/console.h"
#include "entry/command_line.h"
#include "platform/dos/command_interpreter.h"
#include "platform/dos/console_device.h"
#include "platform/dos/files.h"
#include "platform/dos/standard_streams.h"
#include "platform/host/terminal/end_lines.h"
#include "platform/host/terminal/terminal_host.h"
#include "platform/machine.h"
#include "platform/program_exit.h"

namespace {

constexpr entry::Program kProgram{
    .name = "qorvapp",
    .synopsis = "usage: qorvapp\n",
    .description =
        "The QOrV application form, on the terminal it is started in. Start it in a\n"
        "folder that holds the kit's screens; the record file it writes (qorv.art,\n"
        "qorv.mus or qorv.pgm) lands in that folder. Answers are in code page 437.\n",
};

// Said once the terminal is the user's again, below the last screen.
void PrintEndLines(const console::EndLines& lines) {
  if (!lines.failure.empty()) {
    std::cerr << platform::terminal::EndLines("qorvapp: " + lines.failure, isatty(STDERR_FILENO) == 1)
              << std::flush;
  }
  if (!lines.record.empty())
    std::cout << platform::terminal::EndLines(lines.record, isatty(STDOUT_FILENO) == 1) << std::flush;
}

}  // namespace

int main(int argc, char** argv) {
  const entry::CommandLine line =
      entry::TakeOperands(kProgram, entry::Arguments(argc, argv), 0, std::cout, std::cerr);
  if (line.exitStatus) return *line.exitStatus;
  const std::optional<int> door = application::TakeDoorDescriptor();
  platform::Machine machine;
  std::unique_ptr<platform::terminal::TerminalHost> host =
      platform::terminal::OpenTerminalHost(machine, kProgram.name);
  if (!host) return 1;
  // The kit's screens come from the current folder, else from the installed kit.
  platform::dos::FileServices files(QORV_KIT_FOLDER);
  platform::dos::ConsoleDevice device(machine.screen, machine.speaker);
  console::ConsoleState console(machine, *host, files, device, platform::dos::ProcessEnvironment(),
                                platform::dos::DetectStandardStreams());
  if (door) {
    console.recordClosed = [&door](const std::string& path) { application::ReportRecordClosed(*door, path); };
  }
  application::QorvApp app;
  int code = 0;
  try {
    application::RunQorvApp(console, app);
  } catch (const platform::ProgramExit& exit) {
    // A hangup or a termination signal ends the run from inside a wait: the record file is
    // closed with what was written, as DOS closed files at a program's end.
    console::ShutDown(console);
    code = exit.code;
  }
  host.reset();
  // Under the door the visitor's page says what became of the record, in its own words.
  if (!door) {
    PrintEndLines(console.endLines);
  } else if (!console.endLines.report.empty()) {
    application::ReportFailure(*door, console.endLines.report);
  }
  return code;
}
