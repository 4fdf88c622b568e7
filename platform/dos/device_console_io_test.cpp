/*
 * Runs line input and the command interpreter on a simulated machine, with scripted keys going in
 * and the text screen read back. The fixture joins one machine, host, device and console object.
 * The first tests read single lines or write directly; the later ones pass the same console object
 * to the interpreter for a typed session and for files shown with type.
 */
#include "platform/dos/device_console_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/host/scripted/golden_grid.h"
#include "platform/host/scripted/scripted_host.h"
#include "tests/support/scratch_folder.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;

// For a blank or empty string the search gives npos, and npos + 1 wraps to 0, so the whole text is
// erased.
std::string Trimmed(std::string text) { return text.erase(text.find_last_not_of(' ') + 1); }

// The order of the members matters: each is built from ones declared above it, so machine must
// stay first and io last.
struct DeviceConsoleIoTest : ::testing::Test {
  Machine machine;
  ScriptedHost host{machine};
  ConsoleDevice device{machine.screen, machine.speaker};
  DeviceConsoleIo io{device, machine, host};

  std::string ReadOne() {
    std::string line;
    EXPECT_TRUE(io.ReadLine(line));
    return line;
  }
};

TEST_F(DeviceConsoleIoTest, ReadsALineWithEchoAndBackspace) {
  machine.screen.MoveCursor(3, 5);
  host.Type("dirx").Press(keys::kBackspace).Press(keys::kUp).Type(" *.fli\r");
  EXPECT_EQ(ReadOne(), "dir *.fli");
  EXPECT_EQ(TextAt(machine.screen, 3, 5, 10), "dir *.fli ");
  EXPECT_EQ(machine.screen.cursor().row, 4);
  EXPECT_EQ(machine.screen.cursor().column, 1);
  // The 13 keys are 4 for "dirx", Backspace, Up, 6 for " *.fli" and Enter. Up adds nothing to the
  // line but still costs a wait.
  EXPECT_EQ(host.awaitCount(), 13) << "one wait through the host per key typed one by one";
}

TEST_F(DeviceConsoleIoTest, BackspaceOnAnEmptyLineAndEscapeStartOver) {
  host.Press(keys::kBackspace).Type("wrong").Press(keys::kEscape).Type("ok\r");
  EXPECT_EQ(ReadOne(), "ok");
  // "ok" is shorter than "wrong", so the blanks after it show that Escape cleared the old echo.
  EXPECT_EQ(TextAt(machine.screen, 1, 1, 6), "ok    ");
}

TEST_F(DeviceConsoleIoTest, KeysTypedLaterAreWaitedFor) {
  host.After(std::chrono::seconds(3)).TypeAhead("a\r");
  EXPECT_EQ(ReadOne(), "a");
  EXPECT_EQ(host.clock().Monotonic(), std::chrono::seconds(3));
}

TEST_F(DeviceConsoleIoTest, LineHoldsAtMost127CharactersAndBeepsBeyond) {
  // 130 - 127 = 3 characters find the line full and beep, while Enter still ends it.
  host.TypeAhead(std::string(130, 'z') + "\r");
  EXPECT_EQ(ReadOne(), std::string(kMaxInputLine, 'z'));
  host.Present();
  EXPECT_EQ(host.beeps(), 3);
}

TEST_F(DeviceConsoleIoTest, WritesGoThroughTheDeviceAndClearUsesItsAttribute) {
  io.Write("\x1b[1;33;44mX\x1b[5;5H");
  // Blue background 10h, yellow 06h and bright 08h make 1Eh.
  EXPECT_EQ(machine.screen.At(1, 1), (Cell{'X', 0x1E}));
  io.ClearScreen();
  EXPECT_EQ(machine.screen.At(1, 1), (Cell{' ', 0x1E}));
  EXPECT_EQ(machine.screen.At(25, 80), (Cell{' ', 0x1E}));
  EXPECT_EQ(machine.screen.cursor().row, 1);
  EXPECT_EQ(machine.screen.cursor().column, 1);
}

TEST_F(DeviceConsoleIoTest, InteractiveSessionOnTheScreen) {
  host.Type("echo hi\r").Type("exit\r");
  EXPECT_EQ(ExecInterpreter("\\COMMAND.COM", "", io), ExecResult::Ran);
  std::string prompt = "C:" + fs::current_path().string() + ">";
  for (char& c : prompt) c = c == '/' ? '\\' : c;
  // The row numbers below hold only if no prompt wraps: 70 characters and "echo hi" take 77 of the
  // 80 columns.
  if (prompt.size() > 70) GTEST_SKIP() << "the prompt wraps in a deep directory";
  EXPECT_EQ(Trimmed(RowText(machine.screen, 1)), prompt + "echo hi");
  EXPECT_EQ(Trimmed(RowText(machine.screen, 2)), "hi");
  EXPECT_EQ(Trimmed(RowText(machine.screen, 3)), "");
  EXPECT_EQ(Trimmed(RowText(machine.screen, 4)), prompt + "exit");
  EXPECT_EQ(machine.screen.cursor().row, 5);
}

// What went through `type`: the screen file's cells, and never a cell or cursor off the screen.
struct TypeOntoScreenTest : DeviceConsoleIoTest {
  test_support::ScratchFolder scratch{test_support::WorkIn::Folder};
};

TEST_F(TypeOntoScreenTest, AnsiScreenStopsBeforeItsSauceRecord) {
  fs::copy_file(std::string(QORV_SOURCE_ROOT) + "/platform/dos/testdata/sample.ans", "sample.ans");
  EXPECT_EQ(ExecInterpreter("C:\\COMMAND.COM", "/C type sample.ans", io), ExecResult::Ran);
  EXPECT_EQ(TextAt(machine.screen, 1, 1, 6), " QOrV ");
  EXPECT_EQ(machine.screen.At(5, 80), (Cell{0xC4, 0x03}));
  // Anything drawn from beyond the file's end mark would show in these rows; only row 10 has text
  // of its own.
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
    for (int b = 0; b < 256; ++b) binary += static_cast<char>(b);
  }
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(1995);
  std::string noise;
  for (int i = 0; i < 65536; ++i) noise += static_cast<char>(random() & 0xFF);
  // The temporary stream closes at the end of the statement, so the file is complete before type
  // reads it.
  std::ofstream("binary.bin", std::ios::binary) << binary;
  std::ofstream("noise.bin", std::ios::binary) << noise;
  for (const char* command : {"/C type binary.bin", "/C type noise.bin"}) {
    EXPECT_EQ(ExecInterpreter("C:\\COMMAND.COM", command, io), ExecResult::Ran);
    const HardwareCursor cursor = machine.screen.cursor();
    EXPECT_TRUE(cursor.row >= 1 && cursor.row <= kTextRows && cursor.column >= 1 &&
                cursor.column <= kTextColumns)
        << command << " left the cursor at " << cursor.row << "," << cursor.column;
    EXPECT_TRUE(machine.keyboard.Empty()) << "a file never types keys";
  }
}

}  // namespace
}  // namespace platform::dos
