// screenshot: pictures of the 80x25 text screen as PNG files.
//   screenshot --ans FILE OUT.png     an ANSI screen as `type` shows it on a cleared screen
//   screenshot --cells DUMP OUT.png   a screen dump written by a test or harness (cell_dump.h)
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "entry/command_line.h"
#include "tools/screenshot/cell_dump.h"
#include "tools/screenshot/screen_png.h"
#include "tools/screenshot/typed_screen.h"

namespace {

constexpr entry::Program kProgram{
    .name = "screenshot",
    .synopsis =
        "usage: screenshot --ans FILE OUT.png\n"
        "       screenshot --cells DUMP OUT.png\n",
    .description =
        "Pictures of the 80x25 text screen as PNG files, in the VGA's font and colours.\n"
        "  --ans FILE    an ANSI screen as `type` shows it on a cleared screen\n"
        "  --cells DUMP  a screen dump written by a test or harness\n",
};

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

int Fail(const std::string& message) {
  std::cerr << "screenshot: " << message << "\n";
  return 1;
}

int ShootCells(const std::string& dumpPath, const std::string& pngPath) {
  std::optional<std::string> text = ReadWholeFile(dumpPath);
  if (!text) return Fail("cannot read " + dumpPath);
  std::string error;
  std::optional<platform::TextScreen> screen = screenshot::ParseCells(*text, error);
  if (!screen) return Fail(dumpPath + ": " + error);
  if (!screenshot::WriteScreenPng(*screen, pngPath, error)) return Fail(error);
  return 0;
}

// The program hides the hardware cursor while a screen is shown, so the picture has none.
int ShootAns(const std::string& ansPath, const std::string& pngPath) {
  std::optional<std::string> bytes = ReadWholeFile(ansPath);
  if (!bytes) return Fail("cannot read " + ansPath);
  platform::TextScreen screen = screenshot::TypeOntoScreen(*bytes).screen;
  platform::HardwareCursor cursor = screen.cursor();
  cursor.visible = false;
  screen.SetCursor(cursor);
  std::string error;
  if (!screenshot::WriteScreenPng(screen, pngPath, error)) return Fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = entry::Arguments(argc, argv);
  if (std::optional<int> answered = entry::AnswerHelpOrVersion(kProgram, arguments, std::cout, std::cerr)) {
    return *answered;
  }
  if (arguments.size() == 3 && arguments[0] == "--ans") return ShootAns(arguments[1], arguments[2]);
  if (arguments.size() == 3 && arguments[0] == "--cells") return ShootCells(arguments[1], arguments[2]);
  const bool option = !arguments.empty() && arguments[0].starts_with("-") && arguments[0] != "--ans" &&
                      arguments[0] != "--cells";
  return entry::UsageError(kProgram, option ? "unknown option " + arguments[0] : "wrong number of arguments",
                           std::cerr);
}
