/*
 * Checks the two halves of report reading apart: ParseReport on single lines, good and bad, and
 * ReportLines on bytes that arrive in pieces.
 */
#include "web/program_report.h"

#include <gtest/gtest.h>

namespace web {
namespace {

TEST(ProgramReport, OnlyAWholeRecordLineClaimsARecord) {
  struct Case {
    std::string line;
    ReportKind kind;
    std::string fileName;
    std::size_t bytes;
  };
  // Zero bytes is a valid size. The number of 23 digits overflows std::size_t, and "-1" is no
  // unsigned number; both must come out as Unknown with an empty name.
  const std::vector<Case> cases = {
      {"record qorv.mus 377", ReportKind::RecordClosed, "qorv.mus", 377},
      {"record qorv.art 0", ReportKind::RecordClosed, "qorv.art", 0},
      {"record ../qorv.art 375", ReportKind::Unknown, "", 0},
      {"record qorv.txt 10", ReportKind::Unknown, "", 0},
      {"record qorv.pgm", ReportKind::Unknown, "", 0},
      {"record qorv.pgm 37x", ReportKind::Unknown, "", 0},
      {"record qorv.pgm -1", ReportKind::Unknown, "", 0},
      {"record qorv.pgm 99999999999999999999999", ReportKind::Unknown, "", 0},
      {"Record qorv.pgm 1", ReportKind::Unknown, "", 0},
      {"failed Disk full", ReportKind::Failed, "", 0},
      {"failed ", ReportKind::Unknown, "", 0},
      {"", ReportKind::Unknown, "", 0},
  };
  for (const Case& c : cases) {
    const ProgramReport report = ParseReport(c.line);
    EXPECT_EQ(report.kind, c.kind) << c.line;
    EXPECT_EQ(report.fileName, c.fileName) << c.line;
    EXPECT_EQ(report.bytes, c.bytes) << c.line;
  }
  EXPECT_EQ(ParseReport("failed Disk full").message, "Disk full");
}

TEST(ProgramReport, LinesAreCutAtLineFeedsAndAnOverlongOneIsDropped) {
  ReportLines lines;
  EXPECT_EQ(lines.Feed("record qo"), std::vector<std::string>());
  // The first line was begun by the call before, and "fail" stays pending for the next.
  EXPECT_EQ(lines.Feed("rv.art 375\nfailed Disk full\nfail"),
            (std::vector<std::string>{"record qorv.art 375", "failed Disk full"}));
  // The pending "fail" joins the 1029 letters, making 1033 bytes, over the 1024 allowed. The line
  // after it must come through unharmed.
  EXPECT_EQ(lines.Feed(std::string(ReportLines::kMostReportBytes + 5, 'x') + "\nrecord qorv.mus 1\n"),
            (std::vector<std::string>{"record qorv.mus 1"}));
}

}  // namespace
}  // namespace web
