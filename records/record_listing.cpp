/*
 * Turns the operands of the tool into record entries and writes those in four forms. RecordPaths
 * expands folders into paths, ReadRecord takes one path through name, file, parsing and the role's
 * form, and the writers print the entries they are given. A failure in ReadRecord is stored in the
 * entry's `problem` and nothing is thrown for it. The writers do not look at `problem`, so a
 * caller has to set such entries aside first, or they would appear as an artist's record with
 * empty answers. Text is turned from code page 437 into UTF-8 once, in ReadRecord, and the writers
 * rely on that.
 */
#include "records/record_listing.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "records/code_page.h"
#include "records/json_text.h"
#include "records/record_form.h"

namespace records {
namespace {

namespace fs = std::filesystem;

// The names the tool gives the thirteen answers in its exports, in line order.
constexpr std::array<const char*, kRecordLines> kAnswerNames = {
    "handle",        "real_name", "age",    "birth_date", "abbreviation", "phone",   "years_bbs",
    "years_in_role", "specialty", "boards", "heard_of",   "commitment",   "acrostic"};

constexpr std::size_t kListWidth = 24;  // the handle and real name in the list, in characters

// "20261224T095004Z-artist-0123456789abcdef.art": the door's time stamp, as ISO 8601.
std::optional<std::string> StampOf(const std::string& fileName) {
  // The length is tested first: 17 characters are the fewest that make index 16 valid. A name such
  // as "qorv.art" stops here and its entry takes the file's time instead.
  if (fileName.size() < 17 || fileName[8] != 'T' || fileName[15] != 'Z' || fileName[16] != '-')
    return std::nullopt;
  for (const std::size_t digit : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14}) {
    if (!std::isdigit(static_cast<unsigned char>(fileName[digit]))) return std::nullopt;
  }
  return fileName.substr(0, 4) + "-" + fileName.substr(4, 2) + "-" + fileName.substr(6, 2) + "T" +
         fileName.substr(9, 2) + ":" + fileName.substr(11, 2) + ":" + fileName.substr(13, 2) + "Z";
}

// The same 20-character form as StampOf gives, in UTC, so that both kinds of time line up in the
// list and sort together as text.
std::string ModifiedAt(const struct stat& status) {
  std::tm utc{};
  gmtime_r(&status.st_mtime, &utc);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Characters, not bytes: the answers are UTF-8.
std::size_t Width(const std::string& text) {
  // Counts the bytes that begin a character. A UTF-8 continuation byte has 10 as its top bits and
  // is passed over: "ü" is the bytes C3 BC and counts as one.
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Brings text to exactly `width` characters, by blanks or by cutting. With a width of 24, a name
// of 30 characters keeps 23 and gets the ellipsis as its 24th. `width` must be at least 1, since
// width - 1 is unsigned.
std::string Cut(const std::string& text, std::size_t width) {
  const std::size_t characters = Width(text);
  if (characters <= width) return text + std::string(width - characters, ' ');
  std::string cut;
  std::size_t kept = 0;
  for (const char c : text) {
    const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // Stops only at the first byte of a character, so the last one kept still gets its
    // continuation bytes and no character is split.
    if (starts && kept == width - 1) break;
    kept += starts ? 1 : 0;
    cut += c;
  }
  return cut + "…";
}

// A file's name as given, its control characters shown as "?", so none steers the terminal.
std::string Printable(const std::string& path) {
  std::string shown = path;
  // The cast matters where char is signed: without it the bytes of a UTF-8 name from 0x80 up would
  // be negative, count as less than 0x20 and turn into "?".
  std::replace_if(
      shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; },
      '?');
  return shown;
}

// A field always in quotes; one that a spreadsheet would take for a formula gets a ' in front.
std::string CsvField(const std::string& text) {
  std::string field = "\"";
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
    field += '\'';
  // A quote inside the field is doubled, as CSV asks: say "hi" becomes "say ""hi""". Commas and
  // line breaks need nothing more, as the field stands in quotes.
  for (const char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

bool ReadWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

std::vector<std::string> RecordPaths(const std::vector<std::string>& operands,
                                     std::vector<std::string>& problems) {
  std::vector<std::string> paths;
  for (const std::string& operand : operands) {
    std::error_code error;
    if (!fs::is_directory(operand, error)) {
      // Whatever is not a folder is passed on unchecked, even a path that does not exist;
      // ReadRecord then says what is wrong with it.
      paths.push_back(operand);
      continue;
    }
    std::vector<std::string> found;
    // The error_code forms report a failure instead of throwing. An error ends the loop, is added
    // to `problems` below, and the names found until then are kept.
    for (fs::directory_iterator entry(operand, error), end; !error && entry != end; entry.increment(error)) {
      if (RoleOfRecordName(entry->path().filename().string())) found.push_back(entry->path().string());
    }
    if (error) problems.push_back(operand + ": " + error.message());
    // The system returns a folder's entries in no fixed order. Sorting is done folder by folder,
    // so the operands keep the order in which they were given.
    std::sort(found.begin(), found.end());
    paths.insert(paths.end(), found.begin(), found.end());
  }
  return paths;
}

RecordEntry ReadRecord(const std::string& path) {
  RecordEntry entry;
  entry.path = path;
  const std::string name = fs::path(path).filename().string();
  const std::optional<application::Role> role = RoleOfRecordName(name);
  struct stat status {};
  std::string bytes;
  if (!role) {
    entry.problem = "not a record's name (one ends in .art, .mus or .pgm)";
  } else if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || !ReadWhole(path, bytes)) {
    // `status` starts zeroed, so after a failed stat this does not see a folder and the answer is
    // "cannot be read".
    entry.problem = S_ISDIR(status.st_mode) ? "a folder, not a file" : "cannot be read";
  }
  if (!entry.problem.empty()) return entry;
  entry.role = *role;
  entry.bytes = bytes.size();
  // The stamp in the name comes before the file's time, which changes when the file is copied.
  // `status` is filled by now, as a failed stat has already returned.
  entry.received = StampOf(name).value_or(ModifiedAt(status));
  const ParsedRecord parsed = ParseRecord(bytes);
  const RecordAnswers read = parsed.problem ? RecordAnswers{} : AnswersOf(*role, parsed.lines);
  // A parsing problem comes first, since lines that did not parse are not compared with the form.
  // Just one problem is reported for a file.
  const std::optional<RecordProblem> problem = parsed.problem ? parsed.problem : read.problem;
  if (problem) {
    // The fixed text it names may hold bytes of the record: shown as the PC showed them.
    entry.problem = "not a whole record: " + GlyphsFromCodePage437(DescribeProblem(*problem));
    return entry;
  }
  // Reached only when each line has passed, so an entry with a problem carries no answers.
  for (std::size_t line = 0; line < kRecordLines; ++line)
    entry.answers[line] = GlyphsFromCodePage437(read.answers[line]);
  return entry;
}

void WriteList(const std::vector<RecordEntry>& entries, std::ostream& out) {
  out << "RECEIVED              ROLE        " << Cut("HANDLE", kListWidth) << "  "
      << Cut("REAL NAME", kListWidth) << "  BYTES  FILE\n";
  for (const RecordEntry& entry : entries) {
    // Right-aligned in the five columns under BYTES: 412 gets two blanks. The std::min below keeps
    // the unsigned subtraction from wrapping at six digits or more; such a number simply pushes
    // the rest of its row to the right.
    std::string bytes = std::to_string(entry.bytes);
    out << entry.received << "  " << Cut(RoleName(entry.role), 10) << "  "
        << Cut(entry.answers[0], kListWidth) << "  " << Cut(entry.answers[1], kListWidth) << "  "
        << std::string(5 - std::min<std::size_t>(5, bytes.size()), ' ') << bytes << "  "
        << Printable(entry.path) << "\n";
  }
}

void WriteCsv(const std::vector<RecordEntry>& entries, std::ostream& out) {
  out << "file,received,role,bytes";
  for (const char* name : kAnswerNames) out << "," << name;
  out << "\r\n";
  for (const RecordEntry& entry : entries) {
    out << CsvField(entry.path) << "," << CsvField(entry.received) << "," << CsvField(RoleName(entry.role))
        << "," << entry.bytes;
    // The answers follow in line order, the order of kAnswerNames, so each stands under its
    // heading.
    for (const std::string& answer : entry.answers) out << "," << CsvField(answer);
    out << "\r\n";
  }
}

void WriteJson(const std::vector<RecordEntry>& entries, std::ostream& out) {
  out << "[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const RecordEntry& entry = entries[i];
    // The separator goes before each record but the first, so no comma is left hanging at the end.
    out << (i == 0 ? "\n" : ",\n") << "  {\"file\": " << JsonString(entry.path)
        << ", \"received\": " << JsonString(entry.received)
        << ", \"role\": " << JsonString(RoleName(entry.role)) << ", \"bytes\": " << entry.bytes
        << ", \"answers\": {";
    for (std::size_t line = 0; line < kRecordLines; ++line) {
      out << (line == 0 ? "" : ", ") << JsonString(kAnswerNames[line]) << ": "
          << JsonString(entry.answers[line]);
    }
    out << "}}";
  }
  // With no entries the output is "[]" on one line; otherwise the bracket gets a line of its own.
  out << (entries.empty() ? "]\n" : "\n]\n");
}

void WriteShown(const RecordEntry& entry, std::ostream& out) {
  out << Printable(entry.path) << ": " << RoleName(entry.role) << ", " << entry.bytes << " bytes, received "
      << entry.received << "\n";
  for (std::size_t line = 0; line < kRecordLines; ++line) {
    out << "\n" << QuestionOf(entry.role, line) << "\n    " << entry.answers[line] << "\n";
  }
}

}  // namespace records
