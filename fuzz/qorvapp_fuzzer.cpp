// The whole of qorvapp on the scripted host, from the start screen to its end, driven by a
// stream of keys, mouse moves and clicks and clock steps: the toolkit, the forms, the answer
// editor and the record files together, in a folder holding the kit's screens. A run ends
// when the program ends or once the stream is used up (the scripted host's limit). The
// program must end with status 0 (or by that limit), every file closed, and a record file
// that holds whole lines only.
//
// The stream, byte by byte:
//   00-7F, C2-FF  the key of that character, as the US keyboard types it
//   80-9F         a key without a character (the table below)
//   A0-A7         the mouse buttons become the low three bits
//   A8 r c        the mouse to row r % 25 + 1, column c % 80 + 1
//   A9 x y        the mouse to x * 3, y (mouse units; off the screen is clamped)
//   B0-BF         the clock goes on by 2^(b & 15) milliseconds
//   C0            from here keys are typed ahead into one poll, or no longer
//   C1 s c        the raw key of scan code s and character c
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "application/start_up.h"
#include "console/console.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/operands.h"
#include "platform/dos/console_device.h"
#include "platform/dos/files.h"
#include "platform/host/scripted/scripted_host.h"
#include "platform/text/pc_keys.h"

namespace {

namespace keys = platform::keys;
using platform::ScriptEvent;

// The keys without a character, by the low five bits of the byte (80h to 9Fh).
// clang-format off
constexpr std::array<platform::KeyCode, 32> kKeys{
    keys::kEnter,     keys::kEscape,    keys::kBackspace, keys::kTab,       keys::kHome,
    keys::kUp,        keys::kPageUp,    keys::kLeft,      keys::kRight,     keys::kEnd,
    keys::kDown,      keys::kPageDown,  keys::kInsert,    keys::kDelete,    keys::kCtrlLeft,
    keys::kCtrlRight, keys::kCtrlEnd,   keys::kCtrlHome,  keys::kF1,        keys::kF11,
    keys::kF12,       keys::kShiftF1,   keys::kShiftF11,  keys::kCtrlBreak,
    platform::MakeKey(0x2E, 0x03),  // Ctrl+C
    platform::MakeKey(0x0F, 0x00),  // Shift+Tab
    platform::MakeKey(0x1C, 0x0A),  // Ctrl+Enter
    platform::MakeKey(0x01, 0x00),  // Alt+Escape
    platform::MakeKey(0x3C, 0x00),  // F2
    platform::MakeKey(0x44, 0x00),  // F10
    platform::MakeKey(0x0E, 0x7F),  // Ctrl+Backspace
    platform::MakeKey(0x4C, 0x00),  // the keypad's 5
};
// clang-format on

constexpr std::array<const char*, 3> kRecordFiles{"qorv.art", "qorv.mus", "qorv.pgm"};

class ScriptBuilder {
 public:
  explicit ScriptBuilder(platform::ScriptedHost& host) : host_(host) {}

  void Key(platform::KeyCode key) {
    if (ahead_) return ahead_->push_back(ScriptEvent::Key(key));
    host_.Press(key);
  }
  void Event(ScriptEvent event) {
    Flush();
    host_.Poll({event});
  }
  void Pause(int exponent) {
    Flush();
    host_.Pause(std::chrono::milliseconds(1 << exponent));
  }
  void ToggleAhead() {
    if (ahead_) return Flush();
    ahead_.emplace();
  }
  void Flush() {
    if (ahead_ && !ahead_->empty()) host_.Poll(std::move(*ahead_));
    ahead_.reset();
  }

 private:
  platform::ScriptedHost& host_;
  std::optional<std::vector<ScriptEvent>> ahead_;
};

void QueueStream(platform::ScriptedHost& host, fuzz::Operands stream) {
  ScriptBuilder script(host);
  while (!stream.done()) {
    const std::uint8_t b = stream.Next();
    if (b < 0x80 || b >= 0xC2) {
      script.Key(platform::KeyForCharacter(b));
    } else if (b < 0xA0) {
      script.Key(kKeys[b - 0x80]);
    } else if (b < 0xA8) {
      script.Event(ScriptEvent::Buttons(b & 7));
    } else if (b == 0xA8) {
      const int row = stream.Next() % platform::kTextRows + 1;
      script.Event(ScriptEvent::MouseToCell(row, stream.Next() % platform::kTextColumns + 1));
    } else if (b == 0xA9) {
      const int x = stream.Next() * 3;
      script.Event(ScriptEvent::MouseTo(x, stream.Next()));
    } else if (b >= 0xB0 && b < 0xC0) {
      script.Pause(b & 15);
    } else if (b == 0xC0) {
      script.ToggleAhead();
    } else if (b == 0xC1) {
      const std::uint8_t scan = stream.Next();
      script.Key(platform::MakeKey(scan, stream.Next()));
    }
  }
  script.Flush();
}

std::string ReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::ScratchVisit visit(true);
  for (const char* record : kRecordFiles) ::unlink(record);
  platform::Machine machine;
  machine.mouse.Install(3);
  platform::ScriptedHost host(machine);
  host.SetExhaustedLimit(std::chrono::seconds(2));
  QueueStream(host, fuzz::Operands(data, size));
  platform::dos::FileServices files;
  platform::dos::ConsoleDevice device(machine.screen, machine.speaker);
  console::ConsoleState console(machine, host, files, device, {}, {});
  application::QorvApp app;
  const std::optional<int> code = platform::RunUntilExit([&] { application::RunQorvApp(console, app); });
  console::ShutDown(console);  // as the program's entry does when the host ends a run
  Check(code == 0 || code == platform::kScriptExhausted);
  Check(files.OpenCount() == 0);
  for (const char* record : kRecordFiles) {
    const std::string bytes = ReadFile(record);
    Check(bytes.empty() || bytes.ends_with("\"\r\n"));
  }
  return 0;
}
