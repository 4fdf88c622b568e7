// The records folder: a finished record is moved in under a name of its own (time stamp, role,
// random part) and is never overwritten. The record is on disk (file and folder synced) before
// the session folder it came from is removed, so a crash at any moment loses no record.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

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

// What the program said it closed whole: the record file's name in its folder and its size.
struct RecordClaim {
  std::string_view fileName;
  std::size_t bytes = 0;
};

struct Collected {
  std::string name;     // the record kept, as named in the records folder; empty when none
  std::string bytes;    // the record kept
  std::string problem;  // why the record was not kept
  bool failed = false;  // the problem is the disk's: the session folder must stay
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

  // Moves the claimed record of `sessionFolder` in when it is a plain file of the claimed size
  // and at most `limitBytes`: a file of another size is not the one the program closed.
  Collected Collect(const std::string& sessionFolder, const RecordClaim& claim, std::size_t limitBytes);

 private:
  void Keep(int sessionFd, const RecordFile& file, const RecordClaim& claim, std::size_t limitBytes,
            Collected& collected);
  bool LinkUnderFreshName(int fromDirFd, const char* fromName, const RecordFile& file, std::string& name);
  bool CopyIn(int sourceFd, const RecordFile& file, std::string& name);

  std::string folder_;
  RecordNamer namer_;
  int folderFd_ = -1;
  std::string problem_;
};

}  // namespace web
