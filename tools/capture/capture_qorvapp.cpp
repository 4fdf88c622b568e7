// Pictures of qorvapp as an applicant sees it, for the README: the program runs in-process on
// the scripted host in a copy of the kit, is driven to a screen by a script of keys, and the
// text screen it shows there is written as a PNG.
//   capture_qorvapp KIT_FOLDER OUTPUT_FOLDER
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "application/start_up.h"
#include "console/console.h"
#include "entry/command_line.h"
#include "platform/dos/command_interpreter.h"
#include "platform/dos/console_device.h"
#include "platform/dos/files.h"
#include "platform/host/scripted/scripted_host.h"
#include "platform/machine.h"
#include "tools/screenshot/screen_png.h"

namespace {

namespace fs = std::filesystem;
using platform::ScriptedHost;
namespace keys = platform::keys;

// The name serves twice, for the scratch folder and for the PNG, so no two captures may share one.
struct Capture {
  const char* name;
  void (*script)(ScriptedHost&);
};

// The scripts build on one another: Confirm starts with Menu, FormQuestion and Closing with
// Confirm, Farewell with Closing. A key changed here shifts all of them.
void Menu(ScriptedHost& host) { host.Press(keys::kEnter); }

void Confirm(ScriptedHost& host) {
  Menu(host);
  host.Press(keys::kDown).Press(keys::kEnter);
}

void FormQuestion(ScriptedHost& host) {
  Confirm(host);
  // The last answer has no carriage return, so it is typed but not entered when the keys run out.
  host.Type("yes\r").Type("Reed\r").Type("Tom Hart\r").Type("17");
}

void Closing(ScriptedHost& host) {
  Confirm(host);
  // The answers go in blind, one after another, so their order and number have to match the
  // questions the program asks.
  for (const char* answer : {"yes",  "Reed", "Tom Hart",    "17",         "11-02-78",  "RD",   "555-555-0142",
                             "2",    "5",    "mod and wav", "Sound Hole", "Bass Camp", "Kilo", "Nova",
                             "Pike", "2",    "ueen",        "pera",       "hythm",     "erse"}) {
    host.Type(std::string(answer) + "\r");
  }
}

void Farewell(ScriptedHost& host) {
  Closing(host);
  host.Press(keys::kEnter);
}

constexpr entry::Program kProgram{
    .name = "capture_qorvapp",
    .synopsis = "usage: capture_qorvapp KIT_FOLDER OUTPUT_FOLDER\n",
    .description =
        "Runs qorvapp on the scripted host in copies of KIT_FOLDER, drives it to each\n"
        "screen the README shows, and writes each as OUTPUT_FOLDER/qorvapp-*.png.\n",
};

const std::vector<Capture> kCaptures = {
    {"qorvapp-start", [](ScriptedHost&) {}}, {"qorvapp-menu", Menu},       {"qorvapp-confirm", Confirm},
    {"qorvapp-form", FormQuestion},          {"qorvapp-closing", Closing}, {"qorvapp-farewell", Farewell},
};

bool Run(const Capture& capture, const fs::path& kit, const fs::path& output) {
  const fs::path folder = fs::temp_directory_path() / ("qorv-capture-" + std::string(capture.name));
  // A folder left by a run that ended early would make the copy throw, since it does not overwrite
  // existing files.
  fs::remove_all(folder);
  fs::copy(kit, folder, fs::copy_options::recursive);
  // The working folder belongs to the whole process, so `kit` and `output` must be absolute by
  // now; main sees to that.
  const fs::path previous = fs::current_path();
  fs::current_path(folder);

  platform::Machine machine;
  ScriptedHost host(machine);
  host.SetExhaustedLimit(std::chrono::seconds(1));
  // All keys are queued before the program starts; a script cannot react to what the screen shows.
  capture.script(host);
  platform::dos::FileServices files;
  platform::dos::ConsoleDevice device(machine.screen, machine.speaker);
  console::ConsoleState console(machine, host, files, device, {}, {});
  application::QorvApp app;
  platform::RunUntilExit([&] { application::RunQorvApp(console, app); });
  std::string error;
  const std::string path = (output / (std::string(capture.name) + ".png")).string();
  // The picture is taken before ShutDown, while the screen is as the program left it.
  const bool written = screenshot::WriteScreenPng(machine.screen, path, error);
  console::ShutDown(console);
  // Step out before the folder is removed: a process standing in a deleted folder could not ask
  // for its current path in the next capture.
  fs::current_path(previous);
  fs::remove_all(folder);
  if (!written) std::fprintf(stderr, "capture_qorvapp: %s: %s\n", path.c_str(), error.c_str());
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  const entry::CommandLine line =
      entry::TakeOperands(kProgram, entry::Arguments(argc, argv), 2, std::cout, std::cerr);
  if (line.exitStatus) return *line.exitStatus;
  const std::vector<std::string>& arguments = line.operands;
  const fs::path kit = fs::absolute(arguments[0]);
  const fs::path output = fs::absolute(arguments[1]);
  fs::create_directories(output);
  bool ok = true;
  // Run stands left of && so that one failed picture does not keep the later ones from being made.
  for (const Capture& capture : kCaptures) ok = Run(capture, kit, output) && ok;
  return ok ? 0 : 1;
}
