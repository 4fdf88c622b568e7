/*
 * Gives frames to a FrameRenderer and checks the bytes it returns, either against an exact string
 * or by playing them into an emulated terminal and comparing that screen with the frame. The
 * renderer remembers what it sent last, so most tests render a blank frame first and drop its
 * bytes; what the next Render returns is then the difference alone. Rows and columns count from 1,
 * and an attribute byte holds the foreground in bits 0-3, the background in bits 4-6 and blink in
 * bit 7.
 */
#include "platform/host/terminal/renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>

#include "platform/text/cp437.h"
#include "tests/support/e2e/emulated_terminal.h"

namespace platform::terminal {
namespace {

Frame BlankFrame() {
  Frame frame;
  frame.cells.fill(Cell{' ', 0x07});
  frame.cursor.visible = false;
  return frame;
}

void PutText(Frame& frame, int row, int column, std::string_view text, std::uint8_t attribute) {
  // The cast keeps codes above 0x7F from turning negative where char is signed. Nothing wraps at
  // the right edge, so the text must fit in its row.
  for (char c : text) frame.At(row, column++) = Cell{static_cast<std::uint8_t>(c), attribute};
}

// What a terminal shows after the renderer's bytes must be the frame, cell for cell.
void ExpectShows(const e2e::EmulatedTerminal& terminal, const Frame& frame) {
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const Cell cell = frame.At(row, column);
      const e2e::ScreenCell shown = terminal.CellAt(row, column);
      const Rgb foreground = VgaColor(cell.attribute & 15);
      // Three bits, because bit 7 is blink and no bright background: 0x9F is foreground 15 on
      // background 1, blinking.
      const Rgb background = VgaColor((cell.attribute >> 4) & 7);
      ASSERT_EQ(shown.glyph, DisplayedGlyphOf(cell.code)) << row << "," << column;
      ASSERT_EQ(shown.foreground, (e2e::Rgb{foreground.red, foreground.green, foreground.blue}))
          << row << "," << column;
      ASSERT_EQ(shown.background, (e2e::Rgb{background.red, background.green, background.blue}))
          << row << "," << column;
      ASSERT_EQ(shown.blink, (cell.attribute & 0x80) != 0) << row << "," << column;
    }
  }
  ASSERT_EQ(terminal.cursorVisible(), frame.cursor.visible);
  // A hidden cursor may stand anywhere in any shape, as nobody sees it.
  if (!frame.cursor.visible) return;
  ASSERT_EQ(terminal.cursorRow(), frame.cursor.row);
  ASSERT_EQ(terminal.cursorColumn(), frame.cursor.column);
  ASSERT_EQ(terminal.cursorShape(), frame.cursor.shape == CursorShape::ThinLine
                                        ? VTERM_PROP_CURSORSHAPE_UNDERLINE
                                        : VTERM_PROP_CURSORSHAPE_BLOCK);
}

TEST(Renderer, RandomChangesAlwaysLeaveTheTerminalShowingTheFrame) {
  // The fixed seed gives the same frames on each run, so a failure can be repeated.
  std::mt19937 random(437);
  FrameRenderer renderer(ColorMode::TrueColor, CursorStyle::Decscusr);
  e2e::EmulatedTerminal terminal(25, 80);
  Frame frame = BlankFrame();
  for (int round = 0; round < 60; ++round) {
    // Rounds 0, 7, 14 and so on change up to the whole screen of 2000 cells; the rounds between
    // make 0 to 39 changes, which tests the sending of small differences.
    const int changes = round % 7 == 0 ? 2000 : static_cast<int>(random() % 40);
    for (int i = 0; i < changes; ++i) {
      const int row = 1 + static_cast<int>(random() % 25);
      const int column = 1 + static_cast<int>(random() % 80);
      // Mostly runs of one colour, as a screen of text has them.
      const auto attribute = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : 0x1E);
      frame.At(row, column) = Cell{static_cast<std::uint8_t>(random()), attribute};
    }
    frame.cursor = {1 + static_cast<int>(random() % 25), 1 + static_cast<int>(random() % 80),
                    random() % 2 ? CursorShape::ThinLine : CursorShape::LowerHalf, random() % 3 != 0};
    // Renderer and terminal both live through all the rounds, so a cell wrongly left out in one
    // round is still wrong on the screen when it is compared.
    terminal.Feed(renderer.Render(frame));
    ExpectShows(terminal, frame);
  }
}

TEST(Renderer, NothingChangedSendsNothing) {
  FrameRenderer renderer(ColorMode::TrueColor, CursorStyle::Decscusr);
  const Frame frame = BlankFrame();
  renderer.Render(frame);
  EXPECT_EQ(renderer.Render(frame), "");
}

TEST(Renderer, ChangedCellsGoOutAsRunsWithOneColourChangeEach) {
  FrameRenderer renderer(ColorMode::TrueColor, CursorStyle::Decscusr);
  Frame frame = BlankFrame();
  renderer.Render(frame);
  PutText(frame, 5, 10, "Hi", 0x07);
  PutText(frame, 5, 13, "yo", 0x07);  // one unchanged blank between: rewritten, not skipped
  PutText(frame, 6, 1, "ab", 0x1F);
  // No colour goes out before "Hi yo", since 0x07 is still in force from the blank frame. CR LF
  // leads from row 5 to row 6, column 1, in fewer bytes than a cursor address. 0x1F is white
  // (255,255,255) on blue (0,0,170).
  EXPECT_EQ(renderer.Render(frame), "\x1b[5;10HHi yo\r\n\x1b[38;2;255;255;255;48;2;0;0;170mab");
}

TEST(Renderer, BlinkIsSgrFiveAndEndsWithTwentyFive) {
  FrameRenderer renderer(ColorMode::Ansi16, CursorStyle::Decscusr);
  Frame frame = BlankFrame();
  renderer.Render(frame);
  PutText(frame, 1, 1, "A", 0x8E);
  PutText(frame, 1, 2, "B", 0x0E);
  // 0x8E is blink with yellow, hence 5;93. 0x0E differs from it in the blink bit alone, so 25 is
  // enough and the colour is not repeated.
  EXPECT_EQ(renderer.Render(frame), "\x1b[H\x1b[5;93mA\x1b[25mB");
}

// The Linux console makes 90-97 bold as well, and 30-37 leave the boldness as it was.
TEST(Renderer, SixteenColoursEndTheBoldnessOfABrightForegroundBeforeADarkOne) {
  FrameRenderer renderer(ColorMode::Ansi16, CursorStyle::LinuxConsole);
  Frame frame = BlankFrame();
  renderer.Render(frame);
  PutText(frame, 1, 1, "A", 0x0C);
  PutText(frame, 1, 2, "B", 0x04);
  PutText(frame, 1, 3, "C", 0x1E);
  PutText(frame, 1, 4, "D", 0x1F);
  // VGA and ANSI number the colours differently: VGA 4 is ANSI red (31), VGA 1 is ANSI blue (44).
  // From 0x1E to 0x1F the background stays, so 97 goes out alone.
  EXPECT_EQ(renderer.Render(frame), "\x1b[H\x1b[91mA\x1b[22;31mB\x1b[93;44mC\x1b[97mD");
}

TEST(Renderer, CodesZeroAndFFAreBlanksAndGlyphsAreUtf8) {
  FrameRenderer renderer(ColorMode::TrueColor, CursorStyle::Decscusr);
  Frame frame = BlankFrame();
  renderer.Render(frame);
  frame.At(1, 1) = Cell{0x00, 0x07};
  frame.At(1, 2) = Cell{0x01, 0x07};
  frame.At(1, 3) = Cell{0xFF, 0x07};
  frame.At(1, 4) = Cell{0xB1, 0x07};
  // Code 0x01 becomes U+263A and 0xB1 becomes U+2592, three UTF-8 bytes each.
  EXPECT_EQ(renderer.Render(frame), "\x1b[H \xe2\x98\xba \xe2\x96\x92");
}

TEST(Renderer, TheCursorShapeFollowsTheInsertMode) {
  FrameRenderer renderer(ColorMode::TrueColor, CursorStyle::Decscusr);
  Frame frame = BlankFrame();
  renderer.Render(frame);
  frame.cursor = {24, 10, CursorShape::ThinLine, true};
  // Shape, then place, then visibility; the two later renders send just the one part that changed.
  EXPECT_EQ(renderer.Render(frame), "\x1b[3 q\x1b[24;10H\x1b[?25h");
  frame.cursor.shape = CursorShape::LowerHalf;
  EXPECT_EQ(renderer.Render(frame), "\x1b[1 q");
  frame.cursor.visible = false;
  EXPECT_EQ(renderer.Render(frame), "\x1b[?25l");
}

TEST(Renderer, TheLinuxConsoleGetsItsOwnCursorSizes) {
  FrameRenderer renderer(ColorMode::Ansi16, CursorStyle::LinuxConsole);
  Frame frame = BlankFrame();
  frame.cursor = {1, 1, CursorShape::LowerHalf, true};
  // Searched for, not compared whole, because this first Render also draws the full screen.
  EXPECT_NE(renderer.Render(frame).find("\x1b[?4c"), std::string::npos);
  frame.cursor.shape = CursorShape::ThinLine;
  EXPECT_EQ(renderer.Render(frame), "\x1b[?2c");
  EXPECT_EQ(DefaultCursorShape(CursorStyle::LinuxConsole), "\x1b[?0c");
}

TEST(Renderer, AfterForgetEverythingIsDrawnAgainFromAReset) {
  FrameRenderer renderer(ColorMode::Indexed256, CursorStyle::Decscusr);
  const Frame frame = BlankFrame();
  renderer.Render(frame);
  renderer.Forget();
  const std::string bytes = renderer.Render(frame);
  // The reset 0 comes first, since after Forget the terminal's attributes are unknown. Grey 170
  // maps to 248, the ramp's 168, which is nearer than the cube's 175.
  EXPECT_EQ(bytes.rfind("\x1b[H\x1b[0;38;5;248;48;5;16m", 0), 0u);
  e2e::EmulatedTerminal terminal(25, 80);
  terminal.Feed(bytes);
  // The last cell of the screen shows that the redraw reached the end.
  EXPECT_EQ(terminal.CellAt(25, 80).foregroundIndex, 248);
  EXPECT_EQ(terminal.CellAt(25, 80).backgroundIndex, 16);
}

// The role menu's highlight moving down: two items of 19 cells swap their colours.
TEST(Renderer, AHighlightMoveSendsUnderTwoHundredBytes) {
  FrameRenderer renderer(ColorMode::TrueColor, CursorStyle::Decscusr);
  Frame frame = BlankFrame();
  PutText(frame, 18, 31, "     Artist        ", 0x9F);
  PutText(frame, 19, 31, "     Musician      ", 0xF9);
  renderer.Render(frame);
  PutText(frame, 18, 31, "     Artist        ", 0xF9);
  PutText(frame, 19, 31, "     Musician      ", 0x9F);
  // The 38 cells take 38 bytes of text, and the rest is for cursor moves and colours. A colour
  // sequence of some 30 bytes for each cell would come to more than 1000.
  EXPECT_LT(renderer.Render(frame).size(), 200u);
}

}  // namespace
}  // namespace platform::terminal
