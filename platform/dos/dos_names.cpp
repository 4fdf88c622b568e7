#include "platform/dos/dos_names.h"

#include <dirent.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/text/cp437.h"

namespace platform::dos {
namespace {

constexpr char kUnknown = '?';

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The next character of UTF-8 text and the bytes it takes; a broken sequence (a stray
// continuation byte, an overlong form, a surrogate, past U+10FFFF, cut short) is nothing for
// its first byte.
std::pair<std::optional<char32_t>, std::size_t> NextCharacter(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text.front());
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, smallest = 0x80;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3, smallest = 0x800;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4, smallest = 0x10000;
  if (length == 0 || text.size() < length) return {std::nullopt, 1};
  char32_t character = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (!IsContinuation(byte)) return {std::nullopt, 1};
    character = (character << 6) | (byte & 0x3F);
  }
  const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
  if (character < smallest || surrogate || character > 0x10FFFF) return {std::nullopt, 1};
  return {character, length};
}

bool SameAsciiIgnoringCase(std::string_view a, std::string_view b) {
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return upper(x) == upper(y); });
}

bool Exists(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

std::string Joined(const std::string& folder, std::string_view name) {
  if (folder.empty() || name.starts_with('/')) return std::string(name);
  return folder.back() == '/' ? folder + std::string(name) : folder + '/' + std::string(name);
}

// The entry of `folder` that is `dosName` ignoring case: by its code page 437 form, or by its
// bytes as they are for a name that came in the file system's own spelling. The first in byte
// order when several match, so the choice does not depend on the directory's order.
std::optional<std::string> FindIgnoringCase(const std::string& folder, std::string_view dosName) {
  DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
  if (directory == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = readdir(directory)) {
    const std::string_view name = entry->d_name;
    const bool same = SameNameIgnoringCase(DosName(name), dosName) || SameAsciiIgnoringCase(name, dosName);
    if (same && (!found || name < *found)) found = std::string(name);
  }
  closedir(directory);
  return found;
}

std::vector<std::string_view> Components(std::string_view dosName) {
  std::vector<std::string_view> components;
  while (!dosName.empty()) {
    const auto end = std::find_if(dosName.begin(), dosName.end(), IsSeparator);
    const auto length = static_cast<std::size_t>(end - dosName.begin());
    if (length > 0) components.push_back(dosName.substr(0, length));
    dosName.remove_prefix(std::min(length + 1, dosName.size()));
  }
  return components;
}

// The next component's path in `folder`: its file system name, its bytes as given, or the
// entry that matches it ignoring case.
std::optional<std::string> FoundIn(const std::string& folder, std::string_view component) {
  if (std::string path = Joined(folder, FileSystemName(component)); Exists(path)) return path;
  if (std::string path = Joined(folder, component); Exists(path)) return path;
  if (const auto entry = FindIgnoringCase(folder, component)) return Joined(folder, *entry);
  return std::nullopt;
}

// iconv's name for code page 437.
constexpr const char* kCodePage437 = "IBM437";

std::string Separated(std::string_view dosName) {
  std::string name(dosName);
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

// `text` from one codeset into another, `?` for each byte of a character the other lacks; the
// bytes as they are when iconv does not know the codeset.
std::string Converted(std::string_view text, const char* from, const char* to) {
  const iconv_t conversion = iconv_open(to, from);
  if (conversion == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  std::string in(text), out;
  char* inAt = in.data();
  std::size_t inLeft = in.size();
  while (inLeft > 0) {
    std::array<char, 64> piece;
    char* outAt = piece.data();
    std::size_t outLeft = piece.size();
    const std::size_t done = iconv(conversion, &inAt, &inLeft, &outAt, &outLeft);
    out.append(piece.data(), static_cast<std::size_t>(outAt - piece.data()));
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += kUnknown;
      ++inAt, --inLeft;
    }
  }
  iconv_close(conversion);
  return out;
}

}  // namespace

const std::string& LocaleCodeset() {
  static const std::string codeset = [] {
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t{});
    if (locale == locale_t{}) return std::string();
    std::string name = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    return name == "UTF-8" || name == "ANSI_X3.4-1968" ? std::string() : name;
  }();
  return codeset;
}

std::string FileSystemName(std::string_view dosName, const std::string& codeset) {
  if (!codeset.empty()) return Converted(Separated(dosName), kCodePage437, codeset.c_str());
  std::string name;
  for (char c : dosName) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code >= 0x80) {
      AppendUtf8(name, GlyphOf(code));
    } else {
      name += c == '\\' ? '/' : c;
    }
  }
  return name;
}

std::string DosName(std::string_view fileSystemName, const std::string& codeset) {
  if (!codeset.empty()) return Converted(fileSystemName, codeset.c_str(), kCodePage437);
  std::string name;
  while (!fileSystemName.empty()) {
    const auto [character, length] = NextCharacter(fileSystemName);
    fileSystemName.remove_prefix(length);
    if (character && *character < 0x80) {
      name += static_cast<char>(*character);
      continue;
    }
    const std::optional<std::uint8_t> code = character ? CodeForGlyph(*character) : std::nullopt;
    name += code && *code >= 0x80 ? static_cast<char>(*code) : kUnknown;
  }
  return name;
}

char DosUpperCase(char code) {
  static constexpr std::pair<std::uint8_t, std::uint8_t> kCapitals[] = {
      {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},  // u e a a with accents
      {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},  // c, ae, o, n
  };
  const auto byte = static_cast<std::uint8_t>(code);
  if (byte >= 'a' && byte <= 'z') return static_cast<char>(byte - 'a' + 'A');
  for (const auto& [small, capital] : kCapitals) {
    if (byte == small) return static_cast<char>(capital);
  }
  return code;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return DosUpperCase(x) == DosUpperCase(y); });
}

std::string PathForReading(std::string_view dosName, const std::string& folder) {
  const std::string given = Joined(folder, FileSystemName(dosName));
  if (dosName.empty() || Exists(given)) return given;
  std::string path = IsSeparator(dosName.front()) ? "/" : folder;
  bool found = true;
  for (const std::string_view component : Components(dosName)) {
    const std::optional<std::string> next = found ? FoundIn(path, component) : std::nullopt;
    found = next.has_value();
    path = found ? *next : Joined(path, FileSystemName(component));
  }
  return path;
}

}  // namespace platform::dos
