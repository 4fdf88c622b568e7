// The text console that the application is written against: one 80x25 colour text screen with
// a logical cursor, a text viewport and a colour pair; the key poll and the answer reader; the
// mouse driver's services; the command interpreter; one record file; the end of the program.
// No operation returns an error: a failure ends the run with the failure report.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos/console_device.h"
#include "platform/dos/files.h"
#include "platform/dos/standard_streams.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace console {

// The call site of a console operation, which the failure report prints as its address: what
// std::source_location gives, made here from the builtins because Debian 12's clang 14 lacks
// the __builtin_source_location that libstdc++'s std::source_location needs.
struct Where {
  const char* sourceFile = "";
  std::uint_least32_t sourceLine = 0;

  static constexpr Where current(const char* fileName = __builtin_FILE(),
                                 std::uint_least32_t lineNumber = __builtin_LINE()) noexcept {
    return {fileName, lineNumber};
  }
  constexpr const char* file_name() const noexcept { return sourceFile; }
  constexpr std::uint_least32_t line() const noexcept { return sourceLine; }
};

struct RecordFile {
  static constexpr std::size_t kBufferSize = 512;
  bool open = false;
  platform::dos::FileHandle handle = 0;
  std::array<std::uint8_t, kBufferSize> buffer{};
  std::size_t used = 0;
  bool pendingEmptying = false;
  bool written = false;  // a line was written to it
};

// What the program entry prints once the terminal is given back: after a failure report the
// failure with the file and the system's reason (standard error), after a normal end that wrote
// a record where it is (standard output, only when that is not redirected). Without the
// program's name.
struct EndLines {
  std::string failure;
  std::string record;
  std::string report;  // the failure report's message alone ("Disk full"), if there was one
};

// What the key and mouse polls know of each other, so that a loop polling both waits for input
// once per pass, a loop polling only the mouse still waits, and no poll waits while the program
// has not yet had its pass to act on what the mouse status just told it.
struct PollMarks {
  std::uint64_t inputWaits = 0;          // waits for input the console has made so far
  std::uint64_t waitsAtMouseStatus = 0;  // inputWaits at the last MouseStatus
  std::uint64_t mouseVersion = 0;        // the mouse driver's change mark at the last MouseStatus
  bool mouseNews = false;                // a MouseStatus since the last wait found a change
};

// The console state record, owned by the program entry for the whole run.
struct ConsoleState {
  ConsoleState(platform::Machine& machine, platform::Host& host, platform::dos::FileServices& files,
               platform::dos::ConsoleDevice& device, std::vector<std::string> environment,
               platform::dos::StandardStreams streams);

  platform::Machine& machine;
  platform::Host& host;
  platform::dos::FileServices& files;
  platform::dos::ConsoleDevice& device;
  std::vector<std::string> environment;
  platform::dos::StandardStreams streams;

  std::int16_t cursorRow = 1;
  std::int16_t cursorColumn = 1;  // 81 is the row-full state
  std::int16_t viewportTop = 1;
  std::int16_t viewportBottom = 24;
  std::int16_t foreground = 7;
  std::int16_t background = 0;
  bool mousePresent = false;
  RecordFile record;
  std::string writtenRecord;  // the full path of the record closed with lines in it, if any
  // Told once a record file with lines in it is closed whole, every byte written out: what a
  // caller listens to who must tell a finished record from what a failure report leaves.
  std::function<void(const std::string& fullPath)> recordClosed;
  EndLines endLines;
  platform::HardwareCursor startCursor;
  PollMarks polls;
};

void ClearScreen(ConsoleState& console);
void ResetTextViewport(ConsoleState& console);
void MoveCursor(ConsoleState& console, std::int16_t row, std::int16_t column, Where where = Where::current());
void SetColors(ConsoleState& console, std::int16_t foreground, std::int16_t background,
               Where where = Where::current());
void WriteText(ConsoleState& console, const std::string& text, Where where = Where::current());
void WriteLine(ConsoleState& console, const std::string& text, Where where = Where::current());
void ReadAnswer(ConsoleState& console, std::string& answer, Where where = Where::current());
std::string PollKey(ConsoleState& console);
std::int16_t CharAt(ConsoleState& console, std::int16_t row, std::int16_t column,
                    Where where = Where::current());
void RunCommand(ConsoleState& console, const std::string& command, Where where = Where::current());
void OpenRecordFile(ConsoleState& console, const std::string& name, Where where = Where::current());
void WriteRecordLine(ConsoleState& console, const std::string& text, Where where = Where::current());
void CloseRecordFile(ConsoleState& console, Where where = Where::current());
[[noreturn]] void EndProgram(ConsoleState& console, Where where = Where::current());
void MouseReset(ConsoleState& console, std::int16_t& buttonCount);
void MouseShow(ConsoleState& console);
void MouseHide(ConsoleState& console);
void MouseStatus(ConsoleState& console, std::int16_t& buttons, std::int16_t& x, std::int16_t& y);
void MouseSetPosition(ConsoleState& console, std::int16_t x, std::int16_t y);

// The failure report: the message line with the location of `where`, files closed, the key
// wait unless standard input or output is redirected, exit code 0. Does not return.
[[noreturn]] void Fail(ConsoleState& console, const std::string& message, Where where);

// For the program entry when the host ended the run (platform::ProgramExit thrown from a wait:
// hangup, termination): the record file closed with its buffer written, the hardware cursor
// shown as at start. A record with no line written yet keeps what it held before the run: its
// pending emptying is dropped. Harmless after EndProgram or a failure report, and when called
// twice.
void ShutDown(ConsoleState& console);

}  // namespace console
