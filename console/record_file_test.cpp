/*
 * Runs the record file's open, write and close against real files in a scratch folder and reads
 * back what reached the disk. Lines gather in a 512-byte buffer, so the tests look at the file
 * both before and after the buffer is written out, and make failures happen at either moment. They
 * also cover the ways a run can end with the file still open, and the texts reported for errors.
 * Tests that need several runs build a new rig for each, while the folder and its files carry over
 * from one run to the next.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "console/console.h"
#include "console/file_messages.h"
#include "tests/support/console_rig.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"

namespace console {
namespace {

using platform::dos::DosError;
using test_support::ConsoleRig;
using test_support::ExpectFailure;
namespace fs = std::filesystem;

// Gives each test its own console rig and folder. A test that builds further rigs must clear their
// screens itself, because SetUp does so only for this one.
class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearScreen(rig_.console); }

  ConsoleRig rig_;
  test_support::ScratchFolder folder_;
};

// Quotes inside the text are written as they are, neither doubled nor escaped, and an empty text
// still gives a line of two quotes.
TEST_F(RecordFileTest, LinesAreQuotedWithCarriageReturnAndLineFeed) {
  OpenRecordFile(rig_.console, folder_.PathOf("qorv.art"));
  WriteRecordLine(rig_.console, "ab");
  WriteRecordLine(rig_.console, "");
  WriteRecordLine(rig_.console, "say \"hi\"");
  CloseRecordFile(rig_.console);
  EXPECT_EQ(folder_.Read("qorv.art"), "\"ab\"\r\n\"\"\r\n\"say \"hi\"\"\r\n");
  // No handle may stay open after the close.
  EXPECT_EQ(rig_.files.OpenCount(), 0);
}

// With no line written the close still writes out an empty buffer, and that step cuts the old 1000
// bytes to 0.
TEST_F(RecordFileTest, AnExistingFileOpenedAndClosedIsEmpty) {
  folder_.Write("qorv.mus", std::string(1000, 'o'));
  OpenRecordFile(rig_.console, folder_.PathOf("qorv.mus"));
  CloseRecordFile(rig_.console);
  EXPECT_EQ(fs::file_size(folder_.PathOf("qorv.mus")), 0u);
}

TEST_F(RecordFileTest, AnExistingFileIsEmptiedOnlyWhenTheBufferIsFirstWrittenOut) {
  folder_.Write("qorv.pgm", std::string(1000, 'o'));
  OpenRecordFile(rig_.console, folder_.PathOf("qorv.pgm"));
  WriteRecordLine(rig_.console, "short");
  // The line takes 9 bytes with its quotes and line end, far below 512, so it is still in the
  // buffer and the old content is untouched.
  EXPECT_EQ(fs::file_size(folder_.PathOf("qorv.pgm")), 1000u);
  CloseRecordFile(rig_.console);
  EXPECT_EQ(folder_.Read("qorv.pgm"), "\"short\"\r\n");
}

// Each line is 96 characters and 4 bytes of quotes and line end, 100 in all. Five lines leave 500
// bytes in the buffer, and the sixth fills it after 12 more.
TEST_F(RecordFileTest, TheOpenedFileIsCutAtTheFirstFullBuffer) {
  folder_.Write("qorv.art", std::string(2000, 'o'));
  OpenRecordFile(rig_.console, folder_.PathOf("qorv.art"));
  const std::string line(96, 'x');
  for (int i = 0; i < 6; ++i) WriteRecordLine(rig_.console, line);
  // The old 2000 bytes are cut before the first 512 are written; otherwise the size would still be
  // 2000. The other 88 bytes wait for the close.
  EXPECT_EQ(fs::file_size(folder_.PathOf("qorv.art")), 512u);
  CloseRecordFile(rig_.console);
  std::string expected;
  for (int i = 0; i < 6; ++i) expected += "\"" + line + "\"\r\n";
  EXPECT_EQ(folder_.Read("qorv.art"), expected);
}

// The close returns at once when no file is open, so callers need not check first.
TEST_F(RecordFileTest, CloseWithNoFileOpenDoesNothing) {
  CloseRecordFile(rig_.console);
  EXPECT_EQ(rig_.files.OpenCount(), 0);
}

TEST_F(RecordFileTest, OpenFailuresGiveTheirMessages) {
  fs::create_directory(folder_.PathOf("adir"));
  struct Case {
    std::string name;
    std::string_view message;
  };
  const Case cases[] = {
      {folder_.PathOf("missing/qorv.art"), "Path not found"},
      {folder_.PathOf("adir"), "Path/File access error"},
  };
  for (const Case& c : cases) {
    // A failure ends the run, so each case gets a fresh rig.
    ConsoleRig rig;
    ClearScreen(rig.console);
    ExpectFailure(
        rig, [&](ConsoleState& console) { OpenRecordFile(console, c.name); }, c.message);
    // The open fails before the record takes a handle, so there is none to give back.
    EXPECT_EQ(rig.files.OpenCount(), 0) << c.message;
  }
}

// The check for an open record comes before the second name is looked at, so that file is never
// created. The first line is still in the buffer when the failure comes and reaches the disk only
// because the end of the run writes it out.
TEST_F(RecordFileTest, ASecondOpenFailsAndTheFirstFileKeepsItsLines) {
  ExpectFailure(
      rig_,
      [&](ConsoleState& console) {
        OpenRecordFile(console, folder_.PathOf("qorv.art"));
        WriteRecordLine(console, "kept");
        OpenRecordFile(console, folder_.PathOf("qorv.mus"));
      },
      "File already open");
  EXPECT_EQ(folder_.Read("qorv.art"), "\"kept\"\r\n");
  EXPECT_FALSE(fs::exists(folder_.PathOf("qorv.mus")));
}

TEST_F(RecordFileTest, NoFreeHandleIsTooManyFiles) {
  // These 15 files stay open on purpose, leaving no handle for the record.
  for (int i = 0; i < 15; ++i) {
    folder_.Write("f" + std::to_string(i), "");
    ASSERT_EQ(rig_.files.OpenReadOnly(folder_.PathOf("f" + std::to_string(i))).error, DosError::None);
  }
  ExpectFailure(
      rig_, [&](ConsoleState& console) { OpenRecordFile(console, folder_.PathOf("qorv.art")); },
      "Too many files");
}

TEST_F(RecordFileTest, WritingWithNoFileOpenIsBadFileNumber) {
  ExpectFailure(
      rig_, [&](ConsoleState& console) { WriteRecordLine(console, "x"); }, "Bad file name or number");
}

// Binding a local socket puts an entry of that name in the folder, one that exists but cannot
// serve as a record file.
TEST_F(RecordFileTest, ASocketIsNoFileToWriteTo) {
  const std::string name = folder_.PathOf("sock");
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // At most one byte less than the field is copied, and the structure was zeroed, so the path
  // stays terminated.
  name.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ExpectFailure(
      rig_, [&](ConsoleState& console) { OpenRecordFile(console, name); }, "Path/File access error");
  // The screen shows the general message, while the end lines carry the full path and the precise
  // reason.
  EXPECT_EQ(rig_.console.endLines.failure, "cannot open " + name + ": not a regular file");
  close(fd);
}

// One line of 100 bytes stays in the buffer, so its failure shows only at the close; six lines
// make 600, so the sixth fails while it is being written.
TEST_F(RecordFileTest, DiskFullClosesTheFileFirstAndLosesItsBuffer) {
  for (int lines : {1, 6}) {  // found at the close, or at the first full buffer
    ConsoleRig rig;
    ClearScreen(rig.console);
    int openAtMessage = -1;
    // With a limit of 0 the file can be created but takes no bytes. The limit holds until the end
    // of each pass, so it covers the close as well.
    const test_support::FileSizeLimit diskFull(0);
    ExpectFailure(
        rig,
        [&](ConsoleState& console) {
          OpenRecordFile(console, folder_.PathOf("qorv.art"));
          for (int i = 0; i < lines; ++i) WriteRecordLine(console, std::string(96, 'x'));
          // Reached only if every line was accepted. With six lines the failure leaves the
          // function earlier and the value stays -1.
          openAtMessage = rig.files.OpenCount();
          CloseRecordFile(console);
        },
        "Disk full");
    EXPECT_EQ(rig.console.endLines.failure,
              "cannot write " + folder_.PathOf("qorv.art") + ": File too large");
    EXPECT_EQ(rig.files.OpenCount(), 0);
    // The record is reset before the message is given, so the end of the run does not try the lost
    // buffer again.
    EXPECT_FALSE(rig.console.record.open);
    EXPECT_EQ(openAtMessage, lines == 1 ? 1 : -1);
  }
}

// None of these ends calls CloseRecordFile in the test itself, so the line gets to the disk only
// if the end takes care of the open record.
TEST_F(RecordFileTest, EveryEndOfTheRunWritesTheBufferOut) {
  const std::function<void(ConsoleState&)> ends[] = {
      [](ConsoleState& console) { EndProgram(console); },
      [](ConsoleState& console) { MoveCursor(console, 26, 1); },
      [](ConsoleState& console) { ShutDown(console); },
  };
  // The passes share one file name, so from the second on the file already exists and must be
  // emptied before the same line is written again.
  for (const auto& end : ends) {
    ConsoleRig rig;
    ClearScreen(rig.console);
    rig.host.After(std::chrono::seconds(1)).Press(platform::keys::kEnter);
    rig.Run([&](ConsoleState& console) {
      OpenRecordFile(console, folder_.PathOf("qorv.art"));
      WriteRecordLine(console, "one");
      end(console);
    });
    EXPECT_EQ(folder_.Read("qorv.art"), "\"one\"\r\n");
    EXPECT_EQ(rig.files.OpenCount(), 0);
    // The record is no longer open, so a second end must neither empty the file nor write the line
    // twice.
    ShutDown(rig.console);  // again: nothing left to do
    EXPECT_EQ(folder_.Read("qorv.art"), "\"one\"\r\n");
  }
}

// A run the host ends (a hangup, a termination) before any line keeps a record sent before
// the run byte for byte; once a line is written the record is the new one, as at every end.
// The program's own ends still empty it, as DOS did.
TEST_F(RecordFileTest, AHostEndedRunBeforeTheFirstLineKeepsTheOldRecord) {
  const std::string old = "\"Handle: Dusk\"\r\n";
  struct Case {
    const char* what;
    std::function<void(ConsoleState&)> end;
    // The exact content expected in the file after the run; an empty string means it was cut to
    // length 0.
    std::string left;
  };
  const Case cases[] = {
      {"ended by the host", [](ConsoleState& console) { ShutDown(console); }, old},
      {"ended by the host after a line",
       [](ConsoleState& console) {
         WriteRecordLine(console, "new");
         ShutDown(console);
       },
       "\"new\"\r\n"},
      {"declined", [](ConsoleState& console) { CloseRecordFile(console); }, ""},
      {"a failure report", [](ConsoleState& console) { MoveCursor(console, 26, 1); }, ""},
  };
  for (const Case& c : cases) {
    // Put back for each case, since the one before may have replaced or emptied it.
    folder_.Write("qorv.art", old);
    ConsoleRig rig;
    ClearScreen(rig.console);
    rig.host.After(std::chrono::seconds(1)).Press(platform::keys::kEnter);
    rig.Run([&](ConsoleState& console) {
      OpenRecordFile(console, folder_.PathOf("qorv.art"));
      c.end(console);
    });
    EXPECT_EQ(folder_.Read("qorv.art"), c.left) << c.what;
  }
}

// After a normal end the program entry says where the record is, unless standard output is
// redirected; a run that wrote none says nothing.
TEST_F(RecordFileTest, ANormalEndSaysWhereTheRecordIs) {
  const std::string path = folder_.PathOf("qorv.mus");
  const std::string note =
      "The record is " + path + ", in code page 437: iconv -f CP437 -t UTF-8 " + path + " shows it.";
  struct Case {
    bool written;
    bool redirected;
    std::string note;
  };
  // The note needs both a written line and output that is not redirected, so each of the other two
  // cases takes away just one of these.
  for (const Case& c : {Case{true, false, note}, Case{true, true, ""}, Case{false, false, ""}}) {
    ConsoleRig rig;
    rig.console.streams.outputRedirected = c.redirected;
    ClearScreen(rig.console);
    rig.Run([&](ConsoleState& console) {
      OpenRecordFile(console, path);
      // Opening alone does not count as writing a record: the flag is set by WriteRecordLine, even
      // while the line is still in the buffer.
      if (c.written) WriteRecordLine(console, "Handle: Reed");
      EndProgram(console);
    });
    EXPECT_EQ(rig.console.endLines.record, c.note) << c.written << c.redirected;
    EXPECT_EQ(rig.console.endLines.failure, "");
  }
}

// Some kinds share a text: a missing file reads as a missing path, and a write-protected disk as a
// sharing violation. The mapping is therefore checked one way only, from error to message.
TEST(FileErrorMessageTest, EveryErrorKindHasItsMessage) {
  const std::pair<DosError, std::string_view> cases[] = {
      // clang-format off
      {DosError::PathNotFound, "Path not found"},       {DosError::FileNotFound, "Path not found"},
      {DosError::AccessDenied, "Path/File access error"}, {DosError::SharingViolation, "Permission denied"},
      {DosError::TooManyFiles, "Too many files"},       {DosError::InvalidHandle, "Bad file name or number"},
      {DosError::DiskFull, "Disk full"},                {DosError::WriteProtected, "Permission denied"},
      {DosError::NotReady, "Disk not ready"},           {DosError::UnknownMedia, "Disk-media error"},
      {DosError::WriteFault, "Device fault"},           {DosError::NoSuchUnit, "Device unavailable"},
      // clang-format on
      {DosError::IoError, "Device I/O error"},
  };
  for (const auto& [error, message] : cases) EXPECT_EQ(FileErrorMessage(error), message) << message;
}

}  // namespace
}  // namespace console
