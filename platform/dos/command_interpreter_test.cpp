/*
 * Checks the interpreter by running command lines against a scripted console and comparing the
 * exact bytes written. FakeIo feeds typed lines and records the output, while the fixture makes a
 * scratch folder the current directory, so commands and test files can use bare names. Most cases
 * go through the fixture's Run, which builds a new console and file service for each command;
 * tests that need another line ending, the glyph record or typed input build their own FakeIo. The
 * folder listing's helpers for patterns, sizes, dates and paths are also tested directly.
 */
#include "platform/dos/command_interpreter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/dir_listing.h"
#include "tests/support/scratch_folder.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;

// A console driven by a script: ReadLine hands out the given lines in order and then reports End,
// which keeps an interactive run from waiting forever. It does not produce Break.
class FakeIo final : public ConsoleIo {
 public:
  explicit FakeIo(std::deque<std::string> lines = {}) : lines_(std::move(lines)) {}
  void Write(std::string_view bytes) override { output += bytes; }
  void WriteGlyphs(std::string_view codes) override {
    output += codes;
    // Glyph output is recorded twice, so a test can check the full text in order and also which
    // parts were sent as glyphs.
    glyphs += codes;
  }
  LineRead ReadLine(std::string& line) override {
    if (lines_.empty()) return LineRead::End;
    line = lines_.front();
    lines_.pop_front();
    return LineRead::Line;
  }
  void Clear() override {
    // The visible mark shows where in the output the clear happened, which the counter alone
    // cannot tell.
    output += "<cls>";
    ++clears;
  }
  std::string_view LineEnd() const override { return lineEnd; }
  std::size_t LinesLeft() const { return lines_.size(); }

  std::string output;
  std::string glyphs;  // what went out as glyphs only
  int clears = 0;
  std::string lineEnd = "\r\n";

 private:
  std::deque<std::string> lines_;
};

// Each test runs in a fresh temporary directory as the current directory.
struct InterpreterTest : ::testing::Test {
  test_support::ScratchFolder scratch{test_support::WorkIn::Folder};
  // Refers into `scratch`, so it must stay declared after it: members are initialized in
  // declaration order.
  const fs::path& dir = scratch.path();
  FileServices files;

  static void Make(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string Run(const std::string& commandLine) {
    FakeIo io;
    FileServices files;
    // The program name is fixed and must be accepted, so a test that uses Run varies just the
    // command line.
    EXPECT_EQ(ExecInterpreter("C:\\COMMAND.COM", commandLine, io, files), ExecResult::Ran);
    return io.output;
  }
};

// Builds the expected path without calling DosPath, so the two can disagree. "/tmp/x" becomes
// "C:\tmp\x".
std::string DosForm(const fs::path& path) {
  std::string text = "C:" + path.string();
  for (char& c : text) c = c == '/' ? '\\' : c;
  return text;
}

TEST(ComspecTest, FirstExactComspecEntryOrTheDefault) {
  struct Case {
    std::vector<std::string> environment;
    std::string expected;
  };
  // The match is case-sensitive and includes the equals sign, so "comspec=" and "COMSPECX=" both
  // fall through to the default. Of two exact entries the first wins.
  const std::vector<Case> cases = {
      {{}, "\\COMMAND.COM"},
      {{"PATH=C:\\DOS", "COMSPEC=C:\\DOS\\COMMAND.COM"}, "C:\\DOS\\COMMAND.COM"},
      {{"comspec=C:\\X.COM"}, "\\COMMAND.COM"},
      {{"COMSPECX=1", "XCOMSPEC=2"}, "\\COMMAND.COM"},
      {{"COMSPEC=A", "COMSPEC=B"}, "A"},
      {{"COMSPEC="}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ComspecFrom(c.environment), c.expected);
}

TEST(ComspecTest, OnlyAFileNamedCommandComIsTheBuiltInInterpreter) {
  for (const char* yes :
       {"\\COMMAND.COM", "C:\\DOS\\command.com", "/bin/Command.Com", "COMMAND.COM", "C:COMMAND.COM"}) {
    EXPECT_TRUE(IsBuiltInInterpreter(yes)) << yes;
  }
  for (const char* no :
       {"", "cmd.exe", "/bin/sh", "COMMAND.COMX", "\\COMMAND.COM\\x", "4DOS.COM", "COMMAND"}) {
    EXPECT_FALSE(IsBuiltInInterpreter(no)) << no;
  }
}

TEST_F(InterpreterTest, OtherProgramsAreNeverRun) {
  FakeIo io;
  EXPECT_EQ(ExecInterpreter("/usr/bin/touch", "/C ran", io, files), ExecResult::NotFound);
  EXPECT_EQ(ExecInterpreter("/bin/sh", "-c 'touch ran'", io, files), ExecResult::NotFound);
  EXPECT_EQ(ExecInterpreter("C:\\COMMAND.COM", "/C touch ran", io, files), ExecResult::Ran);
  EXPECT_EQ(io.output, "Bad command or file name\r\n");
  // The commands name a relative file, so had one of them run, "ran" would appear in the scratch
  // folder.
  EXPECT_FALSE(fs::exists("ran"));
}

TEST_F(InterpreterTest, TypeWritesTheBytesUpToTheFirstCtrlZ) {
  // The explicit length is needed because the text holds a zero byte, which would end a C string
  // early. Of the 37 bytes, the 22 before the first Ctrl+Z are expected back.
  Make("screen.ans", std::string("\x1b[1;31mhello\r\n\x00\xdb world\x1aSAUCE00 hidden\x1a", 37));
  EXPECT_EQ(Run("/C type screen.ans"), std::string("\x1b[1;31mhello\r\n\x00\xdb world", 22));
  std::string big(10000, 'x');
  // With 4096-byte reads, offset 9000 falls in the third chunk, at 9000 - 8192 = 808.
  big[9000] = '\x1a';
  Make("big.txt", big);
  EXPECT_EQ(Run("/c TYPE big.txt"), std::string(9000, 'x')) << "past the first chunk";
  // Exactly two full chunks: the end shows up as an empty third read, which must add nothing to
  // the output.
  Make("whole.bin", std::string(8192, '\x01'));
  EXPECT_EQ(Run("/C type whole.bin"), std::string(8192, '\x01'));
  Make("empty", "");
  EXPECT_EQ(Run("/C type empty"), "");
}

TEST_F(InterpreterTest, TypeErrorsSayWhatWentWrong) {
  fs::create_directory("sub");
  struct Case {
    const char* command;
    const char* expected;
  };
  // A missing file and a missing folder on the way to it give different messages. Opening a folder
  // falls under the general "Access denied" case.
  const Case cases[] = {
      {"/C type Missing.ANS", "File not found - Missing.ANS\r\n"},
      {"/C type nodir/x.ans", "Path not found - nodir/x.ans\r\n"},
      {"/C type sub", "Access denied - sub\r\n"},
      {"/C type", "Required parameter missing\r\n"},
      {"/C type a b", "Too many parameters - b\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.command), c.expected) << c.command;
}

TEST_F(InterpreterTest, EchoClsExitAndUnknownCommands) {
  struct Case {
    const char* command;
    const char* expected;
  };
  // Inner blanks survive in echoed text, while blanks around "on" are ignored. "echo;hi" is
  // unknown because just blanks and tabs end the verb.
  const Case cases[] = {
      {"/C echo hello  world", "hello  world\r\n"},
      {"/C ECHO Hi", "Hi\r\n"},
      {"/C echo", "ECHO is on\r\n"},
      {"/C echo off", ""},
      {"/C   echo on  ", ""},
      {"/C cls", "<cls>"},
      {"/C CLS", "<cls>"},
      {"/C exit", ""},
      {"/C", ""},
      {"/C format c:", "Bad command or file name\r\n"},
      {"/C qorvapp.exe", "Bad command or file name\r\n"},
      {"/C echo;hi", "Bad command or file name\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.command), c.expected) << c.command;
}

void SetModified(const std::string& name) {
  std::tm local{};
  // tm counts years from 1900 and months from 0, so this is July 4, 1995, 14:05, listed as
  // "07-04-95  2:05p".
  local.tm_year = 95, local.tm_mon = 6, local.tm_mday = 4, local.tm_hour = 14, local.tm_min = 5;
  // A negative value lets mktime work out whether daylight saving applies, so the local hour stays
  // 14 in whatever zone the test runs.
  local.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << name;
}

struct DirTest : InterpreterTest {
  void SetUp() override {
    InterpreterTest::SetUp();
    Make("play.dat", std::string(1234, 'p'));
    Make("intro.FLI", std::string(100, 'f'));
    Make("b.fli", "");
    // Grows the empty file to its listed size without writing the bytes out, to get a size with
    // two thousands separators.
    fs::resize_file("b.fli", 1234567);
    Make("long name file.fli", "12345");
    Make(".hidden.fli", "h");
    Make("README", "r");
    fs::create_directory("sub");
    // Times are set last, since creating or resizing a file would renew them. The hidden file is
    // left out because no listing shows it.
    for (const char* name : {"play.dat", "intro.FLI", "b.fli", "long name file.fli", "README", "sub"})
      SetModified(name);
  }
  std::string Header() const {
    return "\r\n Volume in drive C has no label\r\n Directory of " + DosForm(dir) + "\r\n\r\n";
  }
};

TEST_F(DirTest, ListsMatchingEntriesInDosColumns) {
  const std::string listing = Run("/C dir *.fli");
  const std::string expected = Header() +
                               "b        fli     1,234,567 07-04-95  2:05p\r\n"
                               "intro    FLI           100 07-04-95  2:05p\r\n"
                               "long name file.fli              5 07-04-95  2:05p\r\n"
                               "        3 file(s)      1,234,672 bytes\r\n";
  EXPECT_EQ(listing.substr(0, expected.size()), expected);
  // The free space depends on the machine, so just the end of that line is compared.
  EXPECT_TRUE(listing.ends_with(" bytes free\r\n")) << listing;
  // Four line feeds in the header, three entries, the total and the free space make 9.
  EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 9);
}

// Redirected, every line of the interpreter's own ends in the program's line feed; a file typed
// keeps its bytes.
TEST_F(DirTest, ALineFeedEndsEachOwnLineWhenTheOutputIsRedirected) {
  Make("crlf.txt", "a\r\nb\r\n");
  // These reach the listing, "File not found" from dir and from type, echoed text and the unknown
  // command, each of which writes its own line ends.
  for (const char* command : {"/C dir *.fli", "/C dir *.none", "/C type none", "/C echo hi", "/C foo"}) {
    FakeIo io;
    io.lineEnd = "\n";
    ExecInterpreter("COMMAND.COM", command, io, files);
    EXPECT_EQ(io.output.find('\r'), std::string::npos) << command;
    EXPECT_TRUE(io.output.ends_with("\n")) << command;
  }
  FakeIo io;
  io.lineEnd = "\n";
  ExecInterpreter("COMMAND.COM", "/C dir b.fli", io, files);
  EXPECT_TRUE(io.output.starts_with("\n Volume in drive C has no label\n Directory of " + DosForm(dir) +
                                    "\n\nb        fli     1,234,567 07-04-95  2:05p\n"))
      << io.output;
  io.output.clear();
  ExecInterpreter("COMMAND.COM", "/C type crlf.txt", io, files);
  // The carriage returns come from the file itself, so they stay although the console's line end
  // is a bare line feed.
  EXPECT_EQ(io.output, "a\r\nb\r\n");
}

TEST_F(DirTest, WithoutAPatternListsEverythingButHiddenFiles) {
  const std::string listing = Run("/c DIR");
  EXPECT_NE(listing.find("sub             <DIR>      07-04-95  2:05p\r\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("README                   1 07-04-95"), std::string::npos) << listing;
  EXPECT_NE(listing.find("play     dat         1,234 07-04-95"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("hidden"), std::string::npos);
  // The folder counts among the 6 entries but adds no bytes: 1,234,567 + 1,234 + 100 + 5 + 1 =
  // 1,235,907.
  EXPECT_NE(listing.find("        6 file(s)      1,235,907 bytes\r\n"), std::string::npos) << listing;
}

// Names as DOS showed them: code page 437, one column a character, a character the code page
// lacks as ?, and a control code as its glyph, never as an act on the screen.
TEST_F(InterpreterTest, DirListsNamesInCodePage437AsGlyphs) {
  for (const char* name : {"caf\u00e9.fli", "\u65e5\u672c.fli", "a\rb.fli", "x\x1b[2J.fli"}) Make(name, "1");
  FakeIo io;
  EXPECT_EQ(ExecInterpreter("COMMAND.COM", "/C dir *.fli", io, files), ExecResult::Ran);
  // The glyph record holds the folder path from the header and then the names in sorted order.
  // Sizes and dates are absent, as they go out through Write.
  EXPECT_EQ(io.glyphs, DosForm(dir) +
                           "??       fli"
                           "a\rb      fli"
                           "caf\x82     fli"
                           "x\x1b[2J    fli");
  for (const char* line :
       {"??       fli             1 ", "a\rb      fli             1 ", "caf\x82     fli             1 "}) {
    EXPECT_NE(io.output.find(line), std::string::npos) << line;
  }
}

TEST_F(DirTest, MatchesCaseInsensitivelyAndSaysFileNotFound) {
  EXPECT_NE(Run("/C dir PLAY.DAT").find("        1 file(s)          1,234 bytes"), std::string::npos);
  EXPECT_NE(Run("/C dir /w *.FLI").find("        3 file(s)"), std::string::npos) << "switches are ignored";
  // "*.*" also takes README and sub, which have no dot, so it finds the same 6 entries as no
  // pattern at all.
  EXPECT_NE(Run("/C dir *.*").find("        6 file(s)"), std::string::npos);
  EXPECT_EQ(Run("/C dir *.xyz"), Header() + "File not found\r\n");
  // The pattern is compared with bare entry names, and none of them starts with "../".
  EXPECT_EQ(Run("/C dir ../*"), Header() + "File not found\r\n") << "only the current directory is listed";
}

TEST(DirListingTest, WildcardsMatchLikeDos) {
  struct Case {
    const char* pattern;
    const char* name;
    bool expected;
  };
  // Case folding covers code page 437 as well: 90h and 82h are the capital and small e with acute
  // accent. An accented letter does not match its plain one, as 85h against "a" shows.
  const Case cases[] = {
      // clang-format off
      {"*.fli", "a.FLI", true},     {"*.fli", "a.flic", false},     {"*.FLI", ".fli", true},
      {"CAF\x90*", "caf\x82.fli", true}, {"\x85*", "a", false},
      {"p?ay.*", "PLAY.DAT", true}, {"p?ay.*", "PAY.DAT", false},   {"*.*", "README", true},
      {"*", "anything.at.all", true}, {"a*b*c", "aXbYc", true},     {"a*b*c", "aXbY", false},
      {"?", "", false},             {"", "", true},                 {"**a", "ba", true},
      {"*a", "aaab", false},        {"play.dat", "PLAY.DAT", true}, {"play", "play.dat", false},
      {"*", "*x", true},            {"a*", "a*b", true},            {"?*", "*", true},
      // clang-format on
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.expected) << c.pattern << " " << c.name;
  // The name has no "b", so the match must fail; a matcher that retried every split among the
  // stars would take far too long on 2000 characters.
  EXPECT_FALSE(MatchesPattern("*a*a*a*a*a*a*a*a*a*a*b", std::string(2000, 'a')))
      << "no exponential backtracking";
}

std::string LineOf(const DirEntry& entry) {
  const EntryLine line = FormatDirEntry(entry);
  return line.name + line.details;
}

TEST(DirListingTest, ColumnsSizesAndTimes) {
  EXPECT_EQ(GroupThousands(0), "0");
  EXPECT_EQ(GroupThousands(999), "999");
  EXPECT_EQ(GroupThousands(1000), "1,000");
  EXPECT_EQ(GroupThousands(100000), "100,000");
  EXPECT_EQ(GroupThousands(1234567), "1,234,567");
  std::tm midnight{};
  // Year 124 and month 11 mean December 2024. Hour 0 must print as 12:00a and hour 12 as 12:30p,
  // the two cases where hour modulo 12 would give 0.
  midnight.tm_year = 124, midnight.tm_mon = 11, midnight.tm_mday = 31;
  EXPECT_EQ(LineOf({"QORVSTRT.ANS", false, 4123, midnight}), "QORVSTRT ANS         4,123 12-31-24 12:00a");
  std::tm noon = midnight;
  noon.tm_hour = 12, noon.tm_min = 30;
  EXPECT_EQ(LineOf({"KIT", true, 0, noon}), "KIT             <DIR>      12-31-24 12:30p");
  // The five-letter extension does not fit the three-character column, so the name is expected
  // whole, with its dot.
  EXPECT_EQ(LineOf({"twelve.chars", false, 1, noon}), "twelve.chars              1 12-31-24 12:30p");
  EXPECT_EQ(DosPath("/"), "C:\\");
  EXPECT_EQ(DosPath("/home/qorv/kit"), "C:\\home\\qorv\\kit");
}

TEST_F(InterpreterTest, InteractiveSessionRunsCommandsUntilExit) {
  Make("note.txt", "hi there\x1a");
  FakeIo io({"echo hi", "", "TYPE note.txt", "nonsense", "echo off", "echo", "exit", "echo never"});
  EXPECT_EQ(ExecInterpreter("\\COMMAND.COM", "", io, files), ExecResult::Ran);
  const std::string prompt = DosForm(dir) + ">";
  // A blank line follows each command while echo is on, but not the empty line, which yields just
  // another prompt. After "echo off" both the prompt and the blank line are gone, so "ECHO is off"
  // stands alone.
  EXPECT_EQ(io.output, prompt + "hi\r\n\r\n" + prompt + prompt + "hi there\r\n" + prompt +
                           "Bad command or file name\r\n\r\n" + prompt + "ECHO is off\r\n");
  // "echo never" is still queued: exit stops the loop before another line is read.
  EXPECT_EQ(io.LinesLeft(), 1u);
}

TEST_F(InterpreterTest, InteractiveSessionEndsAtTheEndOfInput) {
  FakeIo io({"cls"});
  // A command line of blanks is trimmed to nothing and so starts the interactive loop.
  EXPECT_EQ(ExecInterpreter("COMMAND.COM", "  ", io, files), ExecResult::Ran);
  EXPECT_EQ(io.clears, 1);
  EXPECT_EQ(io.output, DosForm(dir) + "><cls>\r\n" + DosForm(dir) + ">");
}

TEST(ProcessEnvironmentTest, CopiesTheEnvironment) {
  // The value contains an equals sign itself, which checks that the entry is copied whole and not
  // split.
  ASSERT_EQ(setenv("QORV_TEST_ENTRY", "a=b", 1), 0);
  const std::vector<std::string> environment = ProcessEnvironment();
  EXPECT_NE(std::find(environment.begin(), environment.end(), "QORV_TEST_ENTRY=a=b"), environment.end());
}

}  // namespace
}  // namespace platform::dos
