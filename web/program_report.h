// What qorvapp reports to the door on its pipe, one line each: "record NAME BYTES" once the
// record file is closed whole, "failed MESSAGE" after its failure report. Only a record line
// makes a record worth keeping; without one the form was not finished, whatever is on disk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace web {

enum class ReportKind { RecordClosed, Failed, Unknown };

struct ProgramReport {
  ReportKind kind = ReportKind::Unknown;
  std::string fileName;  // for RecordClosed: one of the record files' names
  std::size_t bytes = 0;
  std::string message;  // for Failed: the failure report's message
};

ProgramReport ParseReport(std::string_view line);

// Cuts the pipe's bytes into lines. A line longer than kMostReportBytes is dropped whole.
class ReportLines {
 public:
  static constexpr std::size_t kMostReportBytes = 1024;
  std::vector<std::string> Feed(std::string_view bytes);

 private:
  std::string pending_;
  bool overlong_ = false;
};

}  // namespace web
