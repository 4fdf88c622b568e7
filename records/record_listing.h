// What the group's tool reads and writes: record files found in folders or named one by one,
// each read whole against its role's form, then listed, exported (CSV, JSON) or shown question
// by question. A file that is not a whole record carries what is wrong and where, and is never
// shown as one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "application/role.h"
#include "records/record_file.h"

namespace records {

struct RecordEntry {
  std::string path;
  std::string received;  // "2026-12-24T09:50:04Z": from the door's name, else the file's time
  application::Role role = application::Role::artist;
  std::uintmax_t bytes = 0;
  std::array<std::string, kRecordLines> answers;  // in UTF-8, each control byte as its glyph
  std::string problem;                            // set: not a record to show
};

// The record files of each folder (names ending .art, .mus or .pgm, in name order) and each
// file named; a name that is neither goes to `problems` as "PATH: WHY".
std::vector<std::string> RecordPaths(const std::vector<std::string>& operands,
                                     std::vector<std::string>& problems);

RecordEntry ReadRecord(const std::string& path);

// One line a record: when received, role, handle, real name, size, file.
void WriteList(const std::vector<RecordEntry>& entries, std::ostream& out);
void WriteCsv(const std::vector<RecordEntry>& entries, std::ostream& out);
void WriteJson(const std::vector<RecordEntry>& entries, std::ostream& out);
// Each question of the role's form, and under it the answer.
void WriteShown(const RecordEntry& entry, std::ostream& out);

}  // namespace records
