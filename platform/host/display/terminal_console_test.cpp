/*
 * Drives the console with fixed bytes and checks where they land: in a string that stands for the
 * terminal in a text mode, and in the machine's picture in mode 13h. The scripted host's present
 * count shows whether a clear also reached the display.
 */
#include "platform/host/display/terminal_console.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/host/scripted/scripted_host.h"

namespace platform::display {
namespace {

using Picture = std::array<std::uint8_t, kPictureBytes>;

struct TerminalConsoleTest : ::testing::Test {
  Machine machine;
  ScriptedHost host{machine};
  std::string terminal;
  // Keeps references to the machine and host, so both are declared before it; the callback fills
  // `terminal` without any real terminal.
  TerminalConsole console{machine, host, [this](std::string_view bytes) { terminal += bytes; }};
};

TEST_F(TerminalConsoleTest, ControlCodesTheTeletypeDoesNotActOnShowAsGlyphs) {
  console.Write("a\x1b[2J\x01\x9b\tb\b\a\r\n");
  EXPECT_EQ(terminal, "a\u2190[2J\u263a\u00a2\tb\b\a\r\n");
}

TEST_F(TerminalConsoleTest, InModeThirteenTextIsDrawnAndClsBlanksThePicture) {
  machine.vga.SetGraphicsAvailable(true);
  machine.vga.SetMode(kGraphicsMode);
  console.Write("ab\r\nc");
  EXPECT_EQ(terminal, "");
  EXPECT_EQ(console.teletype().row, 1);
  EXPECT_NE(machine.vga.picture(), Picture{});
  const int presents = host.presentCount();
  console.Clear();
  EXPECT_EQ(machine.vga.picture(), Picture{});
  EXPECT_EQ(console.teletype().row + console.teletype().column, 0);
  EXPECT_GT(host.presentCount(), presents) << "the cleared picture is shown";
  machine.vga.SetMode(kTextMode);
  console.Clear();
  EXPECT_EQ(terminal, "\x1b[H\x1b[2J");
}

}  // namespace
}  // namespace platform::display
