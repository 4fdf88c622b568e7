/*
 * Runs the viewer from the first mode set to the exit status, either as the fixed sequence with
 * intro, listing and prompt or over a list of given files. Both runs save the video mode before
 * changing it and put it back before a playback failure is told, so that the words appear in the
 * caller's mode. ViewerState carries the name buffer and the last status from step to step. Both
 * end through ExitProgram and do not return.
 */
#include "viewer/viewer_flow.h"

#include <algorithm>

#include "platform/dos/command_interpreter.h"
#include "platform/program_exit.h"
#include "platform/vga/vga.h"
#include "viewer/playback.h"
#include "viewer/reader.h"

namespace viewer {
namespace {

constexpr const char* kIntroName = "play.dat";
constexpr std::string_view kMissingIntro = "Hey!!! You deleted the .DAT file.";
constexpr std::string_view kBanner = "Dravok ZuN '95\n------------------\n Current Directory holds:(*.FLI)\n";
constexpr std::string_view kListing = "dir *.fli";
constexpr std::string_view kPrompt = "\n\nEnter a filename to view:";
constexpr std::string_view kNoVga = "You don't have a vga/mcga display";
constexpr std::string_view kErrorHeader = " ---=:ERROR:=---";
// Where COMSPEC names no interpreter, DOS searched PATH for this one; on Linux the built-in
// interpreter stands for every copy of it.
constexpr std::string_view kInterpreterOnPath = "COMMAND.COM";

void WriteLine(ViewerState& state, std::string_view text) {
  state.io.WriteText(text);
  state.io.WriteText("\n");
}

// Mode 13h counts as there exactly when it reads back after being set.
bool SetGraphicsMode(ViewerState& state) {
  SetVideoMode(state.engine.hardware, platform::kGraphicsMode);
  return GetVideoMode(state.engine.hardware) == platform::kGraphicsMode;
}

// Only a missing intro is spoken of, and in mode 13h, so the words land in the picture. Other
// failures stay silent, and the status is overwritten when the chosen file plays.
void PlayIntro(ViewerState& state) {
  state.status = PlayOnce(state.engine, kIntroName);
  if (state.status == FliErrNotFound) WriteLine(state, kMissingIntro);
}

void ListAnimations(ViewerState& state) {
  const std::string commandLine = "/c " + std::string(kListing);
  const std::string comspec = platform::dos::ComspecFrom(state.environment);
  platform::dos::FileServices& files = state.engine.hardware.files;
  // The fallback's result is not looked at: with no interpreter at all the prompt still follows,
  // only without a listing.
  if (platform::dos::ExecInterpreter(comspec, commandLine, state.io, files) !=
      platform::dos::ExecResult::Ran) {
    platform::dos::ExecInterpreter(kInterpreterOnPath, commandLine, state.io, files);
  }
}

void ReportStatus(ViewerState& state) {
  if (state.status >= 0) return;
  WriteLine(state, kErrorHeader);
  const std::string_view message = FliStatusMessage(state.status);
  // A code without a text leaves just the header line.
  if (!message.empty()) WriteLine(state, message);
}

void SayFailure(std::ostream& err, const GivenFile& file, FliStatus status) {
  err << "fliview: " << file.name << ": " << FliStatusMessage(status) << "\n";
}

// What opening the file as an animation says of it: FliOk, or why it is none.
FliStatus OpenStatus(Hardware& hardware, const std::string& name) {
  FliHeader header{};
  const std::int16_t opened = OpenAnimation(hardware, name, header);
  // A negative result is a status and leaves no handle to close.
  if (opened < 0) return opened;
  CloseFile(hardware, opened);
  return FliOk;
}

}  // namespace

void ReadName(ViewerState& state) {
  std::string line;
  // At the end of input the buffer is left alone, so an earlier line can serve as the name.
  if (!platform::dos::ReadLineOrBreak(state.io, line)) return;
  const std::size_t kept = std::min(line.size(), kNameBufferBytes - 1);
  std::copy_n(line.begin(), kept, state.nameBuffer.begin());
  state.nameBuffer[kept] = '\0';
}

std::string NameOf(const ViewerState& state) { return std::string(state.nameBuffer.data()); }

void RunViewer(ViewerState& state) {
  Hardware& hardware = state.engine.hardware;
  state.savedMode = GetVideoMode(hardware);
  if (SetGraphicsMode(state)) PlayIntro(state);
  ReadName(state);  // the pause, with the intro's last frame still shown
  SetVideoMode(hardware, state.savedMode);
  state.io.WriteText(kBanner);
  ListAnimations(state);
  state.io.WriteText(kPrompt);
  ReadName(state);
  if (!SetGraphicsMode(state)) {
    WriteLine(state, kNoVga);
    platform::ExitProgram(0);
  }
  state.status = PlayUntilKey(state.engine, NameOf(state));
  SetVideoMode(hardware, state.savedMode);
  ReportStatus(state);
  platform::ExitProgram(0);
}

// Mode 13h stays set from one file to the next; a failure is told in the saved mode.
void RunFiles(ViewerState& state, const std::vector<GivenFile>& files, std::ostream& err) {
  Hardware& hardware = state.engine.hardware;
  state.savedMode = GetVideoMode(hardware);
  if (!SetGraphicsMode(state)) {
    WriteLine(state, kNoVga);
    // Opening needs no display, so files that are no animations can still be named.
    for (const GivenFile& file : files) {
      const FliStatus status = OpenStatus(hardware, file.dosName);
      if (status < 0) SayFailure(err, file, status);
    }
    platform::ExitProgram(1);
  }
  bool failed = false;
  for (const GivenFile& file : files) {
    // Needed only after a failure, which left the saved mode set; a file that played leaves mode
    // 13h as it was.
    if (GetVideoMode(hardware) != platform::kGraphicsMode) SetGraphicsMode(state);
    state.status = PlayUntilKey(state.engine, file.dosName);
    if (state.status >= 0) continue;
    // Kept apart from the status, which the next file overwrites.
    failed = true;
    SetVideoMode(hardware, state.savedMode);
    ReportStatus(state);
    SayFailure(err, file, state.status);
  }
  SetVideoMode(hardware, state.savedMode);
  platform::ExitProgram(failed ? 1 : 0);
}

}  // namespace viewer
