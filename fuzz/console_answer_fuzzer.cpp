// Random keys into the answer reader, typed one by one or ahead in groups, from any cell and
// with either viewport: no crash (ASan, UBSan), every answer at most 255 bytes, the console
// cursor always on the screen and at column 1 after each answer. The run ends when the keys
// are used up or at a Ctrl+C or Ctrl+Break.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "platform/dos/console_device.h"
#include "platform/dos/files.h"
#include "platform/host/scripted/scripted_host.h"

namespace {

// Three bytes an event: scan code, character, and bit 0 set to join the previous poll.
void QueueKeys(platform::ScriptedHost& host, const std::uint8_t* data, std::size_t size) {
  std::vector<platform::ScriptEvent> poll;
  for (std::size_t i = 0; i + 3 <= size; i += 3) {
    if ((data[i + 2] & 1) == 0 && !poll.empty()) host.Poll(std::exchange(poll, {}));
    poll.push_back(platform::ScriptEvent::Key(platform::MakeKey(data[i], data[i + 1])));
  }
  if (!poll.empty()) host.Poll(std::move(poll));
}

void Check(bool holds) {
  if (!holds) std::abort();
}

bool CursorOnScreen(const console::ConsoleState& console) {
  return console.cursorRow >= 1 && console.cursorRow <= 25 && console.cursorColumn >= 1 &&
         console.cursorColumn <= 81;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  platform::Machine machine;
  platform::ScriptedHost host(machine);
  host.SetExhaustedLimit(std::chrono::milliseconds(50));
  platform::dos::FileServices files;
  platform::dos::ConsoleDevice device(machine.screen, machine.speaker);
  console::ConsoleState console(machine, host, files, device, {}, {});
  console::ClearScreen(console);
  if (data[2] & 1) console::ResetTextViewport(console);
  console::MoveCursor(console, static_cast<std::int16_t>(1 + data[0] % 25),
                      static_cast<std::int16_t>(1 + data[1] % 80));
  QueueKeys(host, data + 3, size - 3);
  platform::RunUntilExit([&] {
    for (;;) {
      std::string answer;
      console::ReadAnswer(console, answer);
      Check(answer.size() <= 255);
      Check(CursorOnScreen(console) && console.cursorColumn == 1);
    }
  });
  Check(CursorOnScreen(console));
  return 0;
}
