// The program entry's one fixed run of the viewer: the intro play.dat once, a pause for a line,
// the listing of the FLI files, the prompt, the chosen file until a key, and a failure in words.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dos/standard_io.h"
#include "viewer/engine.h"
#include "viewer/fli_status.h"

namespace viewer {

// 255 bytes and the closing zero: the DOS program's 20 bytes held an 8.3 name, a Linux name
// takes up to 255.
inline constexpr std::size_t kNameBufferBytes = 256;

struct ViewerState {
  Engine& engine;
  platform::dos::StandardIo& io;
  std::vector<std::string> environment;
  std::uint16_t savedMode = 0;
  std::array<char, kNameBufferBytes> nameBuffer{};
  FliStatus status = FliOk;
};

// Runs the sequence and ends the program with exit status 0.
[[noreturn]] void RunViewer(ViewerState& state);

// A file named on the command line: its DOS name for the file services, and its name as it was
// given, for standard error.
struct GivenFile {
  std::string dosName;
  std::string name;
};

// The Linux player's way, `fliview FILE...`: each file until a key, one after the other in mode
// 13h, with the failure lines of the sequence for a file that fails and then "fliview: NAME:
// REASON" on `err`; no intro, no listing, no prompt. Without mode 13h nothing plays, and each
// file that does not open as an animation is named on `err` all the same. Ends the program with
// exit status 1 when a file failed or there is no mode 13h, else 0.
[[noreturn]] void RunFiles(ViewerState& state, const std::vector<GivenFile>& files, std::ostream& err);

// A line into the name buffer: its first 255 bytes; at the end of input before any character
// the buffer keeps what it held.
void ReadName(ViewerState& state);
// The name buffer's text up to its zero.
std::string NameOf(const ViewerState& state);

}  // namespace viewer
