// The listing of the interpreter's dir command: the entries of the current directory whose
// names match a pattern, in the columns DOS used (name and extension, size or <DIR>, date and
// time), between the volume header and the file count. Names and sizes are only read, never run.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

struct DirEntry {
  std::string name;
  bool directory = false;
  std::uintmax_t size = 0;
  std::tm modified{};
};

// DOS wildcards, case-insensitive: * any run of characters, ? any one character; a pattern
// ending in ".*" also matches a name without an extension, as "*.*" matched every file.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// 1234567 as "1,234,567".
std::string GroupThousands(std::uintmax_t value);

// A POSIX directory as DOS showed it: "C:" and the path with backslashes.
std::string DosPath(std::string_view posixPath);

// One line of the listing, without its line end.
std::string FormatDirEntry(const DirEntry& entry);

// The entries of `directory`, sorted by name; names beginning with a dot are hidden files.
std::vector<DirEntry> ReadDirectory(const std::string& directory);

// The whole listing with CR LF line ends: header, the matching entries and their count and
// bytes, or "File not found" when nothing matches.
std::string DirListing(std::string_view pattern, std::string_view directoryName,
                       const std::vector<DirEntry>& entries, std::uintmax_t bytesFree);

}  // namespace platform::dos
