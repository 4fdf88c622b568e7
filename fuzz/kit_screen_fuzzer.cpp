// Any bytes as a kit screen, shown as the program shows one: RunCommand("type NAME") onto the
// text screen from a cursor and viewport taken from the input, then text written after it.
// The console's cursor must stay on the screen (column 81 is the row-full state), the hardware
// cursor too, and no key may be left typed by the screen's bytes.
//
// The input: the starting row, the starting column, a byte of options (bit 0: the full-screen
// viewport, bit 1: a mouse driver with its pointer shown), then the screen file's bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/console.h"
#include "fuzz/fuzz_folder.h"
#include "platform/dos/console_device.h"
#include "platform/dos/files.h"
#include "platform/host/scripted/scripted_host.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckCursors(const console::ConsoleState& console) {
  Check(console.cursorRow >= 1 && console.cursorRow <= platform::kTextRows);
  Check(console.cursorColumn >= 1 && console.cursorColumn <= platform::kTextColumns + 1);
  const platform::HardwareCursor& cursor = console.machine.screen.cursor();
  Check(cursor.row >= 1 && cursor.row <= platform::kTextRows);
  Check(cursor.column >= 1 && cursor.column <= platform::kTextColumns);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const fuzz::ScratchVisit visit(false);
  fuzz::WriteFile("screen.ans", std::string_view(reinterpret_cast<const char*>(data + 3), size - 3));
  platform::Machine machine;
  if (data[2] & 2) machine.mouse.Install(3);
  platform::ScriptedHost host(machine);
  host.SetExhaustedLimit(std::chrono::milliseconds(10));
  platform::dos::FileServices files;
  platform::dos::ConsoleDevice device(machine.screen, machine.speaker);
  console::ConsoleState console(machine, host, files, device, {}, {});
  const std::optional<int> code = platform::RunUntilExit([&] {
    console::ClearScreen(console);
    if (data[2] & 1) console::ResetTextViewport(console);
    if (data[2] & 2) console::MouseShow(console);
    console::MoveCursor(console, static_cast<std::int16_t>(1 + data[0] % 25),
                        static_cast<std::int16_t>(1 + data[1] % 80));
    console::RunCommand(console, "type screen.ans");
    CheckCursors(console);
    console::WriteText(console, "after the screen");
    CheckCursors(console);
    Check(machine.keyboard.Empty());
  });
  Check(!code.has_value());
  return 0;
}
