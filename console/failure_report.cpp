// The runtime's failure report and the ends of a run. Every end closes the record file with
// its buffer written and shows the hardware cursor again as it was at start.
#include "console/failure_report.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "console/record_file.h"
#include "console/screen_output.h"
#include "console/standard_output.h"
#include "platform/program_exit.h"

namespace console {
namespace {

constexpr std::string_view kModuleField = "QORVAPP ";

// The DOS runtime counted a fixed busy loop here; on this machine the pause is host time.
constexpr platform::Nanoseconds kPauseBeforeKeyWait = std::chrono::milliseconds(200);

std::uint32_t Fnv1a(std::string_view bytes, std::uint32_t hash = 2166136261u) {
  for (char c : bytes) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return hash;
}

// The file name without its directory, so the code does not depend on where the tree was built.
std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void RestoreHardwareCursor(ConsoleState& console) {
  platform::HardwareCursor cursor = console.startCursor;
  cursor.row = console.cursorRow;
  cursor.column = std::min<int>(console.cursorColumn, kLastColumn);
  console.machine.screen.SetCursor(cursor);
}

// Keys typed during the pause are type-ahead as well: they are dropped with the rest.
void PauseAndDiscardTypeAhead(ConsoleState& console) {
  const platform::Nanoseconds start = console.host.clock().Monotonic();
  for (platform::Nanoseconds waited{0}; waited < kPauseBeforeKeyWait;
       waited = console.host.clock().Monotonic() - start) {
    console.machine.keyboard.Clear();
    AwaitIdleInput(console, kPauseBeforeKeyWait - waited);
  }
  console.machine.keyboard.Clear();
}

void WaitForAnyKey(ConsoleState& console) {
  while (console.machine.keyboard.Empty()) AwaitIdleInput(console);
  console.machine.keyboard.Take();
}

}  // namespace

std::string AddressCode(const Where& where) {
  const std::uint32_t hash = Fnv1a(std::to_string(where.line()), Fnv1a(BaseName(where.file_name())));
  char code[10];
  std::snprintf(code, sizeof code, "%04X:%04X", static_cast<unsigned>(hash >> 16),
                static_cast<unsigned>(hash & 0xFFFF));
  return code;
}

std::string FailureLine(std::string_view message, const Where& where) {
  std::string line(message);
  line += " in module ";
  line += kModuleField;
  line += " at address ";
  line += AddressCode(where);
  return line;
}

void EndRunAfterReport(ConsoleState& console) {
  CloseRecordFileAtEnd(console);
  if (!console.streams.inputRedirected && !console.streams.outputRedirected) {
    StandardOutputLineEnd(console);
    WriteStandardOutput(console, "Hit any key to return to system");
    PauseAndDiscardTypeAhead(console);
    WaitForAnyKey(console);
    StandardOutputLineEnd(console);
  }
  RestoreHardwareCursor(console);
  platform::ExitProgram(0);
}

void Fail(ConsoleState& console, const std::string& message, Where where) {
  const std::string line = FailureLine(message, where);
  if (console.endLines.failure.empty()) console.endLines.failure = line;
  if (console.endLines.report.empty()) console.endLines.report = message;
  StandardOutputLineEnd(console);
  WriteStandardOutput(console, line);
  StandardOutputLineEnd(console);
  EndRunAfterReport(console);
}

void EndProgram(ConsoleState& console, Where where) {
  CloseRecordFile(console, where);
  if (!console.writtenRecord.empty() && !console.streams.outputRedirected) {
    console.endLines.record = "The record is " + console.writtenRecord +
                              ", in code page 437: iconv -f CP437 -t UTF-8 " + console.writtenRecord +
                              " shows it.";
  }
  RestoreHardwareCursor(console);
  platform::ExitProgram(0);
}

void ShutDown(ConsoleState& console) {
  // DOS would have emptied it at the close; a run ended from outside before the applicant
  // wrote anything must not cost them a record sent earlier.
  if (!console.record.written) console.record.pendingEmptying = false;
  CloseRecordFileAtEnd(console);
  RestoreHardwareCursor(console);
}

}  // namespace console
