// The listing of the interpreter's dir command: the entries of the current directory whose
// names match a pattern, in the columns DOS used (name and extension, size or <DIR>, date and
// time), between the volume header and the file count. Names and sizes are only read, never run.
// Names are shown in code page 437, one character a column, and their control codes as glyphs,
// so a name can never move the cursor or drive the terminal.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/console_io.h"

namespace platform::dos {

struct DirEntry {
  std::string name;  // in code page 437
  bool directory = false;
  std::uintmax_t size = 0;
  std::tm modified{};
};

// DOS wildcards, case-insensitive: * any run of characters, ? any one character; a pattern
// ending in ".*" also matches a name without an extension, as "*.*" matched every file.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// 1234567 as "1,234,567".
std::string GroupThousands(std::uintmax_t value);

// A POSIX directory as DOS showed it: "C:" and the path with backslashes, in code page 437.
std::string DosPath(std::string_view posixPath);

// One line of the listing, without its line end: the name's columns and what follows them.
struct EntryLine {
  std::string name;
  std::string details;
};
EntryLine FormatDirEntry(const DirEntry& entry);

// The entries of `directory`, their names in code page 437, sorted by name; names beginning
// with a dot are hidden files.
std::vector<DirEntry> ReadDirectory(const std::string& directory);

// The whole listing, each line ended by io's line end: header, the matching entries and their count and
// bytes, or "File not found" when nothing matches. The folder and the names go out as glyphs.
void DirListing(std::string_view pattern, std::string_view directoryName,
                const std::vector<DirEntry>& entries, std::uintmax_t bytesFree, ConsoleIo& io);

}  // namespace platform::dos
