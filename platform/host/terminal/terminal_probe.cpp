// A small program on the terminal host for its end-to-end tests and benchmarks: it shows the
// sixteen colours, blink, all 256 glyphs and the hardware cursor, and writes onto its screen the
// key codes and mouse states it receives. Q ends it, ! aborts it (a crash), B beeps, Ins
// switches the cursor between overwrite and insert shape, F floods the terminal with screens
// for ever. E writes two lines on standard error and X calls exit(3), as a library does that
// complains, or gives up.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <string>

#include "entry/command_line.h"
#include "platform/host/terminal/terminal_host.h"
#include "platform/program_exit.h"

namespace {

using platform::Cell;
using platform::KeyCode;
using platform::Machine;

constexpr int kKeyCountRow = 10;
constexpr int kKeyLogRow = 11;
constexpr int kMouseRow = 20;
constexpr int kMouseLogRow = 21;
constexpr int kCursorRow = 24;
constexpr int kCursorColumn = 10;
// Sixteen codes of four digits with fifteen spaces between them take 79 columns, so the log still
// fits on one 80-column row.
constexpr std::size_t kKeysShown = 16;
constexpr std::size_t kMouseStatesShown = 5;

// The -1 values mean that no mouse state is logged yet, so a first reading of 0:0,0 still counts
// as a change in TrackMouse.
struct ProbeState {
  int keyCount = 0;
  std::deque<std::string> keyLog;
  std::deque<std::string> mouseLog;
  int lastButtons = -1;
  int lastX = -1;
  int lastY = -1;
};

void PutText(Machine& machine, int row, int column, const std::string& text, std::uint8_t attribute = 0x07) {
  for (char c : text) machine.screen.Put(row, column++, Cell{static_cast<std::uint8_t>(c), attribute});
}

void PutRow(Machine& machine, int row, const std::string& text) {
  // The whole row is blanked first, or a shorter text would leave the tail of the longer one
  // before it.
  machine.screen.Fill(row, 1, row, platform::kTextColumns, Cell{});
  PutText(machine, row, 1, text);
}

std::string Hex(KeyCode key) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", key);
  return text;
}

std::string Joined(const std::deque<std::string>& items) {
  std::string line;
  for (const std::string& item : items) line += (line.empty() ? "" : " ") + item;
  return line;
}

void DrawStatic(Machine& machine) {
  PutText(machine, 1, 1, "terminal probe", 0x1F);
  for (int color = 0; color < 16; ++color) {
    machine.screen.Put(2, 1 + color, Cell{0xDB, static_cast<std::uint8_t>(color)});
    // Only eight backgrounds exist, because the bit above them is blink: 7 << 4 is 0x70, while 8
    // << 4 would be 0x80, a blinking cell on black.
    if (color < 8) machine.screen.Put(3, 1 + color, Cell{' ', static_cast<std::uint8_t>(color << 4)});
  }
  machine.screen.Put(3, 10, Cell{'B', 0x8E});
  for (int code = 0; code < 256; ++code) {
    // Four rows of 64 glyphs, rows 5 to 8: code 200 lands at row 5 + 3 = 8, column 1 + 8 = 9.
    machine.screen.Put(5 + code / 64, 1 + code % 64, Cell{static_cast<std::uint8_t>(code), 0x07});
  }
  machine.screen.SetCursor({kCursorRow, kCursorColumn, platform::CursorShape::ThinLine, true});
  PutRow(machine, kKeyCountRow, "keys 0");
}

void ToggleCursorShape(Machine& machine) {
  // The cursor is read, changed in its shape alone and set again, so its position and visibility
  // stay as they were.
  platform::HardwareCursor cursor = machine.screen.cursor();
  cursor.shape = cursor.shape == platform::CursorShape::ThinLine ? platform::CursorShape::LowerHalf
                                                                 : platform::CursorShape::ThinLine;
  machine.screen.SetCursor(cursor);
}

// Fills the screen with the next letter, Z going back to A, so that each Present finds the cells
// changed. The loop never reads input; it is left only by an exception, such as the ProgramExit
// that Present throws once an end is requested or the terminal has hung up.
[[noreturn]] void Flood(Machine& machine, platform::Host& host) {
  for (std::uint8_t code = 'A';; code = code == 'Z' ? 'A' : code + 1) {
    machine.screen.Fill(1, 1, platform::kTextRows, platform::kTextColumns, Cell{code, 0x07});
    host.Present();
  }
}

// Logs the key on the screen before acting on it, because several of the actions do not return.
// ExitProgram throws and unwinds to main, so the host's destructor still draws the last screen;
// std::abort and std::exit unwind nothing, so that destructor does not run.
void HandleKey(Machine& machine, platform::Host& host, ProbeState& state, KeyCode key) {
  ++state.keyCount;
  state.keyLog.push_back(Hex(key));
  if (state.keyLog.size() > kKeysShown) state.keyLog.pop_front();
  PutRow(machine, kKeyCountRow, "keys " + std::to_string(state.keyCount) + " last " + Hex(key));
  PutRow(machine, kKeyLogRow, Joined(state.keyLog));
  if (key == platform::keys::kInsert) ToggleCursorShape(machine);
  if (key == platform::KeyForCharacter('B')) machine.speaker.Beep();
  if (key == platform::KeyForCharacter('!')) std::abort();
  if (key == platform::KeyForCharacter('Q')) platform::ExitProgram(0);
  if (key == platform::KeyForCharacter('F')) Flood(machine, host);
  if (key == platform::KeyForCharacter('E'))
    std::fputs(
        "library: first line\nlibrary: second line\nlibrary: a third line, longer than the screen is "
        "wide, is broken between its words and not within one\n",
        stderr);
  if (key == platform::KeyForCharacter('X')) std::exit(3);
}

void TrackMouse(Machine& machine, ProbeState& state) {
  const platform::MouseDriver& mouse = machine.mouse;
  // An unchanged state is skipped, so waking for a key does not fill the log with repeats.
  if (mouse.buttons() == state.lastButtons && mouse.x() == state.lastX && mouse.y() == state.lastY) return;
  state.lastButtons = mouse.buttons();
  state.lastX = mouse.x();
  state.lastY = mouse.y();
  const std::string now =
      std::to_string(mouse.buttons()) + ":" + std::to_string(mouse.x()) + "," + std::to_string(mouse.y());
  state.mouseLog.push_back(now);
  if (state.mouseLog.size() > kMouseStatesShown) state.mouseLog.pop_front();
  PutRow(machine, kMouseRow, "mouse " + now);
  PutRow(machine, kMouseLogRow, Joined(state.mouseLog));
}

// Empties the keyboard, then looks at the mouse, then waits, so that input already delivered is on
// the screen before the wait.
[[noreturn]] void RunProbe(Machine& machine, platform::Host& host) {
  ProbeState state;
  machine.mouse.Reset();
  machine.mouse.Show();
  DrawStatic(machine);
  for (;;) {
    while (const std::optional<KeyCode> key = machine.keyboard.Take()) HandleKey(machine, host, state, *key);
    TrackMouse(machine, state);
    host.AwaitInput(platform::kUntilInput);
  }
}

constexpr entry::Program kProgram{
    .name = "terminal_probe",
    .synopsis = "usage: terminal_probe\n",
    .description =
        "A test program on the terminal host: shows the colours, blink, the 256 glyphs\n"
        "and the cursor, and the key codes and mouse states it receives. Q ends it,\n"
        "! aborts it, B beeps, Ins switches the cursor shape, E writes on standard\n"
        "error, X exits.\n",
};

}  // namespace

int main(int argc, char** argv) {
  const entry::CommandLine line =
      entry::TakeOperands(kProgram, entry::Arguments(argc, argv), 0, std::cout, std::cerr);
  if (line.exitStatus) return *line.exitStatus;
  Machine machine;
  // Declared after the machine, which it refers to, so it is destroyed first.
  std::unique_ptr<platform::terminal::TerminalHost> host =
      platform::terminal::OpenTerminalHost(machine, kProgram.name);
  if (!host) return 1;
  // Catching ProgramExit here makes sure the stack is unwound; the host lives outside the try
  // block and is closed when main returns.
  try {
    RunProbe(machine, *host);
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  }
}
