// File names as DOS saw them, on a file system that spells them in UTF-8. Inside, a name is
// code page 437 bytes with `\` (or `/`) between folders, as typed at a DOS prompt; outside it is
// the file system's UTF-8, or the 8-bit codeset of the locale where one is set. DOS found a
// file whatever the case of its name; Linux does not, so a name to read that is not there as
// given is looked up case-insensitively, folder by folder.
#pragma once

#include <string>
#include <string_view>

namespace platform::dos {

// The codeset the file system's names are spelt in: that of the locale the environment names
// (LC_ALL, LC_CTYPE, LANG) when it is neither UTF-8 nor plain ASCII, for example ISO-8859-1;
// else empty, for UTF-8, which Linux names are in whatever a bare C locale says. Read once.
const std::string& LocaleCodeset();

// The file system's spelling of a DOS name: `\` becomes `/`, codes 128-255 their UTF-8 glyphs
// (or the characters of `codeset`, `?` for one it does not have).
std::string FileSystemName(std::string_view dosName, const std::string& codeset = LocaleCodeset());

// A file system name as DOS shows it: one code page 437 byte per character, `?` for a
// character code page 437 does not have and for every byte of broken UTF-8. Control codes stay.
std::string DosName(std::string_view fileSystemName, const std::string& codeset = LocaleCodeset());

// The capital of a code page 437 code as DOS's upper-case table gave it: the ASCII letters and
// the accented letters that have a capital in the code page; every other code is its own.
char DosUpperCase(char code);

// Whether two code page 437 names are the same when case is ignored, as DOS made them.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The path to open `dosName` for reading, relative to `folder` (a file system path; empty is
// the current folder): its file system name when that exists, else each missing folder and the
// file found case-insensitively in the folder before it. Where nothing matches, the rest of the
// name is left as given, so the open fails as it would have.
std::string PathForReading(std::string_view dosName, const std::string& folder = {});

}  // namespace platform::dos
