/*
 * Reads a directory and prints it in the layout of the DOS dir command. ReadDirectory collects and
 * sorts the entries; DirListing then picks those that match the pattern, formats each one and adds
 * up the totals. A formatted entry stays in two parts because the name goes out as glyphs while
 * the details go through the ordinary Write. Reading and printing share only the vector of
 * entries.
 */
#include "platform/dos/dir_listing.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/dos/dos_names.h"

namespace platform::dos {
namespace {

constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kExtensionWidth = 3;
constexpr std::size_t kShortNameColumn = kNameWidth + 1 + kExtensionWidth;

bool SameLetter(char a, char b) { return DosUpperCase(a) == DosUpperCase(b); }

// Iterative wildcard match: on a mismatch, the last * takes one more character.
bool Wildcard(std::string_view pattern, std::string_view name) {
  // star is the place of the last * and resume the end of the run it has taken so far. For "*ab"
  // and "aab", the b fails against the second a, so the * takes one letter, matching restarts at n
  // = 1, and "ab" fits.
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || SameLetter(pattern[p], name[n]))) {
      ++p, ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up here, so whatever remains of the pattern may only be stars, which match
  // nothing at all.
  return p == pattern.size();
}

// The 8.3 split of a name, or false when it does not fit DOS's columns.
bool SplitShortName(const std::string& name, std::string& base, std::string& extension) {
  // Splits at the first dot. Without one, npos makes the base the whole name; a leading dot leaves
  // the base empty and the name is refused.
  const auto dot = name.find('.');
  base = name.substr(0, dot);
  extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  const bool blank = name.find(' ') != std::string::npos;
  // Width alone is not enough: "a.b.c" has the extension "b.c", which is three characters long but
  // contains a dot.
  return !base.empty() && base.size() <= kNameWidth && extension.size() <= kExtensionWidth &&
         extension.find('.') == std::string::npos && !blank;
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string NameColumns(const std::string& name) {
  std::string base, extension;
  if (SplitShortName(name, base, extension))
    return Padded(base, kNameWidth) + " " + Padded(extension, kExtensionWidth);
  // A long name is not cut. From 12 characters on it gets one blank and pushes the rest of its
  // line to the right.
  return name.size() < kShortNameColumn ? Padded(name, kShortNameColumn) : name + " ";
}

std::string DateAndTime(const std::tm& t) {
  // Hours 0 and 12 both show as 12, and 13 shows as 1; the letter after the minutes tells them
  // apart.
  const int hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  char text[32];
  // tm_year counts from 1900, so the remainder gives 99 for 1999 and 00 for 2000.
  std::snprintf(text, sizeof text, "%02d-%02d-%02d %2d:%02d%c", (t.tm_mon + 1) % 100, t.tm_mday % 100,
                t.tm_year % 100, hour, t.tm_min % 60, t.tm_hour < 12 ? 'a' : 'p');
  return text;
}

std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

}  // namespace

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  if (Wildcard(pattern, name)) return true;
  // "*.*" fails against "README" for want of a dot; without its last two characters it is "*",
  // which matches.
  const bool anyExtension = pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*";
  return anyExtension && name.find('.') == std::string_view::npos &&
         Wildcard(pattern.substr(0, pattern.size() - 2), name);
}

std::string GroupThousands(std::uintmax_t value) {
  std::string digits = std::to_string(value);
  // Works from the right, so an insertion does not shift the places still to come. For 1234567, i
  // is 4 and then 1, and -2 ends the loop, which is why the index must be signed.
  for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3) {
    digits.insert(static_cast<std::size_t>(i), 1, ',');
  }
  return digits;
}

std::string DosPath(std::string_view posixPath) {
  std::string path = "C:";
  for (char c : DosName(posixPath)) path += c == '/' ? '\\' : c;
  if (path == "C:") path += '\\';
  return path;
}

EntryLine FormatDirEntry(const DirEntry& entry) {
  const std::string size = entry.directory ? "<DIR>     " : GroupThousands(entry.size);
  return {NameColumns(entry.name), RightAligned(size, 14) + " " + DateAndTime(entry.modified)};
}

std::vector<DirEntry> ReadDirectory(const std::string& directory) {
  std::vector<DirEntry> entries;
  std::error_code error;
  // With the error code, a directory that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& item : std::filesystem::directory_iterator(directory, error)) {
    DirEntry entry{DosName(item.path().filename().string())};
    struct stat status {};
    // stat follows links, so a link to a directory is listed as one, and a link to nothing is left
    // out.
    if (entry.name.front() == '.' || stat(item.path().c_str(), &status) != 0) continue;
    entry.directory = S_ISDIR(status.st_mode);
    entry.size = entry.directory ? 0 : static_cast<std::uintmax_t>(status.st_size);
    localtime_r(&status.st_mtime, &entry.modified);
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
    return std::lexicographical_compare(
        a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), [](char x, char y) {
          // char may be signed, which would sort codes from 80h up before the letters.
          return static_cast<std::uint8_t>(DosUpperCase(x)) < static_cast<std::uint8_t>(DosUpperCase(y));
        });
  });
  return entries;
}

void DirListing(std::string_view pattern, std::string_view directoryName,
                const std::vector<DirEntry>& entries, std::uintmax_t bytesFree, ConsoleIo& io) {
  const std::string end(io.LineEnd());
  io.Write(end + " Volume in drive C has no label" + end + " Directory of ");
  io.WriteGlyphs(DosPath(directoryName));
  io.Write(end + end);
  std::size_t count = 0;
  std::uintmax_t bytes = 0;
  for (const DirEntry& entry : entries) {
    if (!MatchesPattern(pattern, entry.name)) continue;
    const EntryLine line = FormatDirEntry(entry);
    io.WriteGlyphs(line.name);
    io.Write(line.details + end);
    ++count;
    // Directories carry size 0, so they raise the count but not the bytes.
    bytes += entry.size;
  }
  // Returns before the totals, so the free space is not shown either.
  if (count == 0) return io.Write("File not found" + end);
  io.Write(RightAligned(std::to_string(count), 9) + " file(s)" + RightAligned(GroupThousands(bytes), 15) +
           " bytes" + end);
  io.Write(RightAligned(GroupThousands(bytesFree), 26) + " bytes free" + end);
}

}  // namespace platform::dos
