/*
 * Turns the bytes of the report pipe into reports: ReportLines gathers whole lines across reads,
 * and ParseReport judges one line, giving Unknown for whatever does not fit exactly.
 */
#include "web/program_report.h"

#include <algorithm>
#include <charconv>

#include "web/record_store.h"

namespace web {

ProgramReport ParseReport(std::string_view line) {
  // The prefix is 7 characters long, so "failed " without a message is Unknown.
  if (line.starts_with("failed ") && line.size() > 7) {
    return {ReportKind::Failed, {}, 0, std::string(line.substr(7))};
  }
  if (!line.starts_with("record ")) return {};
  const std::string_view rest = line.substr(7);
  const std::size_t blank = rest.find(' ');
  if (blank == std::string_view::npos) return {};
  const std::string_view name = rest.substr(0, blank);
  const std::string_view number = rest.substr(blank + 1);
  std::size_t bytes = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), bytes);
  const bool known = std::any_of(kRecordFiles.begin(), kRecordFiles.end(),
                                 [&](const RecordFile& file) { return file.fileName == name; });
  // The name must equal one in kRecordFiles, so no path gets through, and the number must fill the
  // rest: "37x" is refused.
  if (!known || number.empty() || error != std::errc() || end != number.data() + number.size()) return {};
  return {ReportKind::RecordClosed, std::string(name), bytes, {}};
}

std::vector<std::string> ReportLines::Feed(std::string_view bytes) {
  std::vector<std::string> lines;
  for (const char c : bytes) {
    if (c != '\n') {
      // A line of exactly 1024 bytes still passes; one more drops it up to its line feed.
      if (pending_.size() == kMostReportBytes) overlong_ = true;
      if (!overlong_) pending_ += c;
      continue;
    }
    if (!overlong_) lines.push_back(pending_);
    pending_.clear();
    overlong_ = false;
  }
  return lines;
}

}  // namespace web
