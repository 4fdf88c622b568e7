// The record file: one sequential output file under file number 1 with the runtime's 512-byte
// buffer. An existing file is opened without emptying it; it is cut to length 0 only when the
// buffer is first written out or the file is closed.
#include "console/record_file.h"

#include <algorithm>
#include <span>

#include "console/file_messages.h"

namespace console {
namespace {

using platform::dos::DosError;

// The failure report for a file operation, with the system's word on it for standard error.
[[noreturn]] void FailFile(ConsoleState& console, DosError error, const platform::dos::FileFailure& failure,
                           Where where) {
  console.endLines.failure = "cannot " + failure.operation + " " + failure.path + ": " + failure.reason;
  Fail(console, std::string(FileErrorMessage(error)), where);
}

// A file whose own operation failed is closed before the message; its buffer is lost.
// A failure the file services did not word (a seek) leaves the report's own line.
[[noreturn]] void FailClosed(ConsoleState& console, DosError error, Where where) {
  const platform::dos::FileFailure failure = console.files.LastFailure();
  const bool worded = failure.path == console.files.FullPathOf(console.record.handle);
  console.files.Close(console.record.handle);
  console.record = RecordFile{};
  if (!worded) Fail(console, std::string(FileErrorMessage(error)), where);
  FailFile(console, error, failure, where);
}

// DOS emptied a file by a write of 0 bytes at position 0, which a device ignores; here a file
// that has a length is cut, and one that has none (an empty file, /dev/null) is left alone.
DosError ApplyPendingEmptying(ConsoleState& console) {
  RecordFile& record = console.record;
  if (!record.pendingEmptying) return DosError::None;
  record.pendingEmptying = false;
  const platform::dos::SeekResult end = console.files.Seek(record.handle, 0, platform::dos::SeekOrigin::End);
  if (end.error != DosError::None || end.position == 0) return DosError::None;
  const platform::dos::SeekResult start =
      console.files.Seek(record.handle, 0, platform::dos::SeekOrigin::Start);
  return start.error != DosError::None ? start.error : console.files.Truncate(record.handle);
}

DosError WriteOutBuffer(ConsoleState& console) {
  RecordFile& record = console.record;
  if (const DosError emptied = ApplyPendingEmptying(console); emptied != DosError::None) return emptied;
  const std::span<const std::uint8_t> bytes(record.buffer.data(), record.used);
  const platform::dos::TransferResult written = console.files.Write(record.handle, bytes);
  record.used = 0;
  if (written.error != DosError::None) return written.error;
  return written.bytes < bytes.size() ? DosError::DiskFull : DosError::None;
}

void Append(ConsoleState& console, std::span<const std::uint8_t> bytes, Where where) {
  RecordFile& record = console.record;
  while (!bytes.empty()) {
    const std::size_t room = RecordFile::kBufferSize - record.used;
    const std::size_t taken = std::min(room, bytes.size());
    std::copy_n(bytes.begin(), taken, record.buffer.begin() + static_cast<std::ptrdiff_t>(record.used));
    record.used += taken;
    bytes = bytes.subspan(taken);
    if (record.used < RecordFile::kBufferSize) continue;
    if (const DosError error = WriteOutBuffer(console); error != DosError::None)
      FailClosed(console, error, where);
  }
}

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

void OpenRecordFile(ConsoleState& console, const std::string& name, Where where) {
  if (console.record.open) Fail(console, "File already open", where);
  platform::dos::OpenResult opened = console.files.OpenForWriting(name);
  const bool existed = opened.error == DosError::None;
  if (opened.error == DosError::FileNotFound) opened = console.files.Create(name);
  if (opened.error != DosError::None) FailFile(console, opened.error, console.files.LastFailure(), where);
  console.record = RecordFile{};
  console.record.open = true;
  console.record.handle = opened.handle;
  console.record.pendingEmptying = existed;
}

void WriteRecordLine(ConsoleState& console, const std::string& text, Where where) {
  if (!console.record.open) Fail(console, "Bad file name or number", where);
  console.record.written = true;
  static constexpr std::uint8_t kQuote[] = {'"'};
  static constexpr std::uint8_t kQuoteLineEnd[] = {'"', 13, 10};
  Append(console, kQuote, where);
  Append(console, BytesOf(text), where);
  Append(console, kQuoteLineEnd, where);
}

void CloseRecordFile(ConsoleState& console, Where where) {
  if (!console.record.open) return;
  if (const DosError error = WriteOutBuffer(console); error != DosError::None)
    FailClosed(console, error, where);
  const bool written = console.record.written;
  if (written) console.writtenRecord = console.files.FullPathOf(console.record.handle);
  const DosError closed = console.files.Close(console.record.handle);
  console.record = RecordFile{};
  if (closed != DosError::None) FailFile(console, closed, console.files.LastFailure(), where);
  if (written && console.recordClosed) console.recordClosed(console.writtenRecord);
}

void CloseRecordFileAtEnd(ConsoleState& console) {
  if (!console.record.open) return;
  WriteOutBuffer(console);
  console.files.Close(console.record.handle);
  console.record = RecordFile{};
}

}  // namespace console
