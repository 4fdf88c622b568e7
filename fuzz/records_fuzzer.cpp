// The group's reader of record files: the bytes as a record file, read whole, then against each
// role's form and shown in UTF-8. A broken rule stops the run (__builtin_trap): a file taken as
// a record is exactly its thirteen quoted lines, each line is its fixed text and its answer,
// and what is shown holds no control character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/code_page.h"
#include "records/record_file.h"
#include "records/record_form.h"

namespace {

bool Printable(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const records::ParsedRecord record = records::ParseRecord(bytes);
  if (record.problem) {
    if (record.problem->offset && *record.problem->offset > bytes.size()) __builtin_trap();
    return 0;
  }
  std::string again;
  for (const std::string& line : record.lines) again += "\"" + line + "\"\r\n";
  if (again != bytes) __builtin_trap();
  for (const application::Role role :
       {application::Role::artist, application::Role::musician, application::Role::programmer}) {
    const records::RecordAnswers read = records::AnswersOf(role, record.lines);
    if (read.problem) continue;
    for (std::size_t line = 0; line < records::kRecordLines; ++line) {
      if (!record.lines[line].ends_with(read.answers[line])) __builtin_trap();
      if (!Printable(records::GlyphsFromCodePage437(read.answers[line]))) __builtin_trap();
    }
  }
  return 0;
}
