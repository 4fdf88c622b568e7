/*
 * Drives line input and output through a scripted host and checks what a user would see: screen
 * cells, cursor, beeps and the line returned. Keys are queued on the host first, then a read or a
 * whole interpreter session uses them up, and only then is the screen looked at; rows and columns
 * count from 1. Redirected streams are played by small in-memory classes, and an output that
 * records its bytes shows the exact echo. The last tests send whole files through the
 * interpreter's `type` to the same screen.
 */
#include "platform/dos/standard_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/dos/buffered_input.h"
#include "platform/dos/command_interpreter.h"
#include "platform/dos/console_device.h"
#include "platform/host/scripted/scripted_host.h"
#include "tests/support/golden_grid.h"
#include "tests/support/scratch_folder.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;

// For a text of nothing but blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the
// whole text goes and an empty row compares equal to "".
std::string Trimmed(std::string text) { return text.erase(text.find_last_not_of(' ') + 1); }

// Standard input and output on the console device, as qorvapp's commands have them.
struct StandardIoTest : ::testing::Test {
  // The order of these members matters: host and device are built from the machine, and io from
  // all three, so each must be declared after what it uses.
  Machine machine;
  ScriptedHost host{machine};
  ConsoleDevice device{machine.screen, machine.speaker};
  StandardIo io{machine, host, device};
  FileServices files;

  // The interactive interpreter's prompt in the current directory.
  static std::string Prompt() {
    // In /tmp/x this gives C:\tmp\x> with each slash turned round.
    std::string prompt = "C:" + fs::current_path().string() + ">";
    for (char& c : prompt) c = c == '/' ? '\\' : c;
    return prompt;
  }
  // A failed expectation does not stop the test, so the line is returned whatever the read gave.
  std::string ReadOne() {
    std::string line;
    EXPECT_EQ(io.ReadLine(line), LineRead::Line);
    return line;
  }
};

TEST_F(StandardIoTest, ReadsALineWithEchoAndBackspace) {
  machine.screen.MoveCursor(3, 5);
  host.Type("dirx").Press(keys::kBackspace).Press(keys::kUp).Type(" *.fli\r");
  EXPECT_EQ(ReadOne(), "dir *.fli");
  EXPECT_EQ(TextAt(machine.screen, 3, 5, 10), "dir *.fli ");
  EXPECT_EQ(machine.screen.cursor().row, 4);
  EXPECT_EQ(machine.screen.cursor().column, 1);
  // Four letters, the backspace, the Up key, six characters of " *.fli" and Enter make 13; Up
  // counts although it adds nothing to the line.
  EXPECT_EQ(host.awaitCount(), 13) << "one wait through the host per key typed one by one";
}

// Escape leaves what was shown, as DOS did, and the line starts again below it.
TEST_F(StandardIoTest, BackspaceOnAnEmptyLineAndEscapeStartOver) {
  host.Press(keys::kBackspace).Type("wrong").Press(keys::kEscape).Type("ok\r");
  EXPECT_EQ(ReadOne(), "ok");
  // The backspace on the empty line moved nothing, so "wrong" starts in column 1; the backslash
  // marks the line given up.
  EXPECT_EQ(TextAt(machine.screen, 1, 1, 7), "wrong\\ ");
  EXPECT_EQ(TextAt(machine.screen, 2, 1, 3), "ok ");
}

TEST_F(StandardIoTest, EchoBackspaceEscapeAndControlCharacters) {
  struct StringConsole final : ConsoleOutput {
    void Write(std::string_view bytes) override { shown += bytes; }
    void WriteGlyphs(std::string_view codes) override { shown += codes; }
    void Clear() override { shown += "<cls>"; }
    std::string shown;
  } console;
  StandardIo onString(machine, host, console);
  host.TypeAhead("ab\bc\x1bxy\x01\b\r");
  std::string line;
  EXPECT_EQ(onString.ReadLine(line), LineRead::Line);
  EXPECT_EQ(line, "xy");
  // Piece by piece: a backspace rubs out one cell with "\b \b", Escape shows a backslash and a new
  // line, and byte 1 is echoed as the two cells "^A", so the backspace after it has to rub out
  // two.
  EXPECT_EQ(console.shown, "ab\b \bc\\\r\nxy^A\b \b\b \b\r\n");
}

TEST_F(StandardIoTest, TheBreakEndsAProgramThatKeepsDosBreakHandler) {
  host.TypeAhead("ab\x03");
  std::string line;
  // The exit is caught here with its code, so the checks below can still look at the screen the
  // program left.
  EXPECT_EQ(RunUntilExit([&] { ReadLineOrBreak(io, line); }), 0);
  EXPECT_EQ(TextAt(machine.screen, 1, 1, 5), "ab^C ");
  EXPECT_EQ(machine.screen.cursor(), (HardwareCursor{2, 1}));
}

TEST_F(StandardIoTest, KeysTypedLaterAreWaitedFor) {
  host.After(std::chrono::seconds(3)).TypeAhead("a\r");
  EXPECT_EQ(ReadOne(), "a");
  // The clock is the script's own: the wait moves it to the moment the keys come, and the test
  // does not sleep.
  EXPECT_EQ(host.clock().Monotonic(), std::chrono::seconds(3));
}

TEST_F(StandardIoTest, LineHoldsAtMost127CharactersAndBeepsBeyond) {
  host.TypeAhead(std::string(130, 'z') + "\r");
  EXPECT_EQ(ReadOne(), std::string(kMaxInputLine, 'z'));
  host.Present();
  // 130 letters less the 127 kept leave 3 beeps; Enter is still taken on a full line.
  EXPECT_EQ(host.beeps(), 3);
}

TEST_F(StandardIoTest, ALineTypedAtTheConsoleHoldsWhatTheProgramAsksFor) {
  StandardIo longer(machine, host, device, 255);
  host.TypeAhead(std::string(300, 'n') + "\r");
  std::string line;
  EXPECT_EQ(longer.ReadLine(line), LineRead::Line);
  EXPECT_EQ(line, std::string(255, 'n'));
  host.Present();
  // 300 letters less the 255 kept.
  EXPECT_EQ(host.beeps(), 45);
}

// Endless redirected input (a line of 16 MB, as from /dev/zero): what the line keeps is read
// and the rest dropped as it comes, so the line never grows past what it keeps.
TEST(RedirectedInputTest, ALineOfAnyLengthTakesNoMoreThanItKeeps) {
  class LongLine final : public Redirection {
   public:
    void Write(std::string_view) override {}
    std::optional<char> ReadByte() override {
      if (left_ == 0) return std::nullopt;
      // The last of the 16,777,216 bytes is the line feed and the others are NUL. After it the
      // input is at its end, which the second read reports as End.
      return --left_ == 0 ? '\n' : '\0';
    }

   private:
    std::size_t left_ = std::size_t{16} << 20;
  } input;
  Machine machine;
  ScriptedHost host{machine};
  ConsoleDevice device{machine.screen, machine.speaker};
  StandardIo io(machine, host, device, input, {.inputRedirected = true}, 255);
  std::string line;
  EXPECT_EQ(io.ReadLine(line), LineRead::Line);
  EXPECT_EQ(line, std::string(255, '\0'));
  // The length stops at 255; the looser bound leaves the string room for its own way of growing.
  EXPECT_LT(line.capacity(), 1024u);
  EXPECT_EQ(io.ReadLine(line), LineRead::End);
}

// A name in a listing: its control codes show as glyphs on the screen and never act; a
// redirected output, which has no glyphs for them, gets a question mark for each.
TEST_F(StandardIoTest, GlyphsShowControlCodesWithoutActingOnThem) {
  io.WriteGlyphs("a\r\x1b[2J");
  EXPECT_EQ(machine.screen.At(1, 1), (Cell{'a', 0x07}));
  EXPECT_EQ(machine.screen.At(1, 2), (Cell{0x0D, 0x07}));
  EXPECT_EQ(machine.screen.At(1, 3), (Cell{0x1B, 0x07}));
  // Six codes fill six cells, which puts the cursor in column 7. Had the sequence acted, it would
  // have cleared the screen.
  EXPECT_EQ(machine.screen.cursor(), (HardwareCursor{1, 7}));
  class Recorded final : public Redirection {
   public:
    void Write(std::string_view bytes) override { out += bytes; }
    std::optional<char> ReadByte() override { return std::nullopt; }
    std::string out;
  } recorded;
  StandardIo redirected(machine, host, device, recorded, {.outputRedirected = true});
  redirected.WriteGlyphs("a\r\x1b\x82");
  // Byte 0x82 stays because the comparison is unsigned; as a signed char it would be negative and
  // fall below 0x20 too.
  EXPECT_EQ(recorded.out, "a??\x82");
}

TEST_F(StandardIoTest, WritesGoThroughTheDeviceAndClearUsesItsAttribute) {
  // Bright yellow on blue is attribute 0x1E: background 1, foreground 14. Moving the cursor to 5,5
  // lets the checks below see that clearing brings it home.
  io.Write("\x1b[1;33;44mX\x1b[5;5H");
  EXPECT_EQ(machine.screen.At(1, 1), (Cell{'X', 0x1E}));
  io.Clear();
  EXPECT_EQ(machine.screen.At(1, 1), (Cell{' ', 0x1E}));
  EXPECT_EQ(machine.screen.At(25, 80), (Cell{' ', 0x1E}));
  EXPECT_EQ(machine.screen.cursor().row, 1);
  EXPECT_EQ(machine.screen.cursor().column, 1);
}

TEST_F(StandardIoTest, InteractiveSessionOnTheScreen) {
  host.Type("echo hi\r").Type("exit\r");
  EXPECT_EQ(ExecInterpreter("\\COMMAND.COM", "", io, files), ExecResult::Ran);
  const std::string prompt = Prompt();
  // A prompt of 70 columns and the 7 of "echo hi" still fit in a row of 80; a longer one could
  // wrap and move every row checked below.
  if (prompt.size() > 70) GTEST_SKIP() << "the prompt wraps in a deep directory";
  EXPECT_EQ(Trimmed(RowText(machine.screen, 1)), prompt + "echo hi");
  EXPECT_EQ(Trimmed(RowText(machine.screen, 2)), "hi");
  EXPECT_EQ(Trimmed(RowText(machine.screen, 3)), "");
  EXPECT_EQ(Trimmed(RowText(machine.screen, 4)), prompt + "exit");
  EXPECT_EQ(machine.screen.cursor().row, 5);
}

// The interpreter's own break handler abandons the line and prompts again.
TEST_F(StandardIoTest, BreakAtTheInterpretersPromptPromptsAgain) {
  host.Type("dir").Press(keys::kCtrlBreak).Type("exit\r");
  EXPECT_EQ(ExecInterpreter("\\COMMAND.COM", "", io, files), ExecResult::Ran);
  const std::string prompt = Prompt();
  if (prompt.size() > 70) GTEST_SKIP() << "the prompt wraps in a deep directory";
  EXPECT_EQ(Trimmed(RowText(machine.screen, 1)), prompt + "dir^C");
  // The new prompt comes right on the next row, without the blank row that follows a command's
  // output, and "dir" is not carried into the next line.
  EXPECT_EQ(Trimmed(RowText(machine.screen, 2)), prompt + "exit");
}

// What went through `type`: the screen file's cells, and never a cell or cursor off the screen.
struct TypeOntoScreenTest : StandardIoTest {
  test_support::ScratchFolder scratch{test_support::WorkIn::Folder};
};

TEST_F(TypeOntoScreenTest, AnsiScreenStopsBeforeItsSauceRecord) {
  // The copy gives the command a bare file name to read, so the source tree's path stays out of
  // the command line.
  fs::copy_file(std::string(QORV_SOURCE_ROOT) + "/platform/dos/testdata/sample.ans", "sample.ans");
  EXPECT_EQ(ExecInterpreter("C:\\COMMAND.COM", "/C type sample.ans", io, files), ExecResult::Ran);
  EXPECT_EQ(TextAt(machine.screen, 1, 1, 6), " QOrV ");
  EXPECT_EQ(machine.screen.At(5, 80), (Cell{0xC4, 0x03}));
  for (int row = 8; row <= kTextRows; ++row) {
    if (row != 10) {
      EXPECT_EQ(Trimmed(RowText(machine.screen, row)), "") << "row " << row;
    }
  }
  EXPECT_EQ(machine.screen.cursor(), (HardwareCursor{8, 1}));
}

TEST_F(TypeOntoScreenTest, BinaryAndRandomFilesStayOnTheScreen) {
  std::string binary;
  for (int round = 0; round < 40; ++round) {
    // Each byte is followed by the next value, so Escape always meets 0x1C here; the noise below
    // brings other pairs.
    for (int b = 0; b < 256; ++b) binary += static_cast<char>(b);
  }
  // The C++ standard fixes this generator's output, so the same seed gives the same bytes on each
  // run and a failure can be repeated.
  std::mt19937 random(1995);
  std::string noise;
  for (int i = 0; i < 65536; ++i) noise += static_cast<char>(random() & 0xFF);
  // The unnamed streams are closed at the end of their statements, so both files are complete
  // before a command reads them.
  std::ofstream("binary.bin", std::ios::binary) << binary;
  std::ofstream("noise.bin", std::ios::binary) << noise;
  // Both commands run on one screen, so the noise starts from whatever cursor and colours the
  // first file left.
  for (const char* command : {"/C type binary.bin", "/C type noise.bin"}) {
    EXPECT_EQ(ExecInterpreter("C:\\COMMAND.COM", command, io, files), ExecResult::Ran);
    const HardwareCursor cursor = machine.screen.cursor();
    EXPECT_TRUE(cursor.row >= 1 && cursor.row <= kTextRows && cursor.column >= 1 &&
                cursor.column <= kTextColumns)
        << command << " left the cursor at " << cursor.row << "," << cursor.column;
    EXPECT_TRUE(machine.keyboard.Empty()) << "a file never types keys";
  }
}

}  // namespace
}  // namespace platform::dos
