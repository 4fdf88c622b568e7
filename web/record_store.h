// The records folder: a finished record is moved in under a name of its own (time stamp, role,
// random part) and is never overwritten. The record is on disk (file and folder synced) before
// the session folder it came from is removed, so a crash at any moment loses no record.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

struct RecordFile {
  std::string_view fileName;  // as qorvapp writes it in its folder
  std::string_view role;
};

inline constexpr std::array<RecordFile, 3> kRecordFiles = {{
    {"qorv.art", "artist"},
    {"qorv.mus", "musician"},
    {"qorv.pgm", "programmer"},
}};

// A fresh name for a record of `file`; called again when the name is taken.
using RecordNamer = std::function<std::string(const RecordFile& file)>;

// "20261224T095004Z-artist-0123456789abcdef.art": UTC time, role, 64 random bits.
std::string FreshRecordName(const RecordFile& file);

struct Collected {
  std::vector<std::string> names;  // the records kept, as named in the records folder
  std::string problem;             // why a record was not kept; empty when none was refused
  bool failed = false;             // the problem is the disk's: the session folder must stay
};

class RecordStore {
 public:
  // Creates the folder when missing; `ok()` false with `problem()` set when it cannot be used.
  explicit RecordStore(const std::string& folder, RecordNamer namer = FreshRecordName);
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  bool ok() const { return folderFd_ >= 0; }
  const std::string& problem() const { return problem_; }

  // Moves every non-empty record file of `sessionFolder` of at most `limitBytes` in.
  Collected Collect(const std::string& sessionFolder, std::size_t limitBytes);

 private:
  bool Keep(int sessionFd, const RecordFile& file, std::size_t limitBytes, Collected& collected);
  bool LinkUnderFreshName(int fromDirFd, const char* fromName, const RecordFile& file, std::string& name);
  bool CopyIn(int sourceFd, const RecordFile& file, std::string& name);

  std::string folder_;
  RecordNamer namer_;
  int folderFd_ = -1;
  std::string problem_;
};

}  // namespace web
