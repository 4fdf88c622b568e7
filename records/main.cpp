// qorvrecords: the group's tool for the records that come in, from the web door's records
// folder or sent by mail. It lists them, exports them as CSV or JSON, or shows one question by
// question; a file that is not a whole record is named on standard error with what is wrong.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "entry/command_line.h"
#include "records/record_listing.h"

namespace {

constexpr entry::Program kProgram{
    "qorvrecords",
    "usage: qorvrecords [--csv | --json] FOLDER|FILE...\n"
    "       qorvrecords show FILE...\n",
    "Lists the QOrV application records in each FOLDER (its files ending in .art,\n"
    ".mus or .pgm) and each FILE: when received, role, handle, real name, size.\n"
    "The answers are shown in UTF-8; the records stay in code page 437.\n"
    "  --csv        every answer as CSV, a record a row\n"
    "  --json       every answer as JSON\n"
    "  show         each question of the role's form, its answer under it\n"};

enum class Mode { List, Csv, Json, Show };

struct Request {
  Mode mode = Mode::List;
  std::vector<std::string> operands;
};

// The mode and the operands, or the status to exit with at once.
std::optional<int> TakeRequest(const std::vector<std::string>& arguments, Request& request) {
  if (const std::optional<int> status =
          entry::AnswerHelpOrVersion(kProgram, arguments, std::cout, std::cerr)) {
    return status;
  }
  bool options = true;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options && argument == "--") {
      options = false;
    } else if (options && (argument == "--csv" || argument == "--json") && request.mode == Mode::List) {
      request.mode = argument == "--csv" ? Mode::Csv : Mode::Json;
    } else if (options && i == 0 && argument == "show") {
      request.mode = Mode::Show;
    } else if (options && argument.starts_with("-")) {
      return entry::UsageError(kProgram, "unknown option " + argument, std::cerr);
    } else {
      request.operands.push_back(argument);
    }
  }
  if (request.operands.empty()) return entry::UsageError(kProgram, "no folder or file", std::cerr);
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  Request request;
  if (const std::optional<int> status = TakeRequest(entry::Arguments(argc, argv), request)) return *status;
  std::vector<std::string> problems;
  std::vector<records::RecordEntry> entries;
  for (const std::string& path : records::RecordPaths(request.operands, problems)) {
    records::RecordEntry entry = records::ReadRecord(path);
    if (!entry.problem.empty()) {
      problems.push_back(path + ": " + entry.problem);
    } else {
      entries.push_back(std::move(entry));
    }
  }
  switch (request.mode) {
    case Mode::List: records::WriteList(entries, std::cout); break;
    case Mode::Csv: records::WriteCsv(entries, std::cout); break;
    case Mode::Json: records::WriteJson(entries, std::cout); break;
    case Mode::Show:
      for (const records::RecordEntry& entry : entries) {
        if (&entry != &entries.front()) std::cout << "\n";
        records::WriteShown(entry, std::cout);
      }
      break;
  }
  const int written = entry::OutputStatus(kProgram, std::cout, std::cerr);
  for (const std::string& problem : problems) std::cerr << "qorvrecords: " << problem << "\n";
  return written != 0 || !problems.empty() ? 1 : 0;
}
