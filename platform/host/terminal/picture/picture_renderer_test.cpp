/*
 * Checks the renderer in two ways. Some tests feed its output to an emulated terminal and compare
 * each picture cell with the pixels it stands for, which proves the result whatever bytes were
 * chosen. Others compare the exact bytes or count the blocks, which proves that no more is sent
 * than needed. Most tests render once to settle the DrawnPicture, clear the output, change
 * something and render again, so that the second output holds the update alone.
 */
#include "platform/host/terminal/picture/picture_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/support/e2e/emulated_terminal.h"
#include "tests/support/e2e/picture_cells.h"

namespace platform::terminal::picture {
namespace {

constexpr std::string_view kBlock = "\xE2\x96\x80";

int Count(std::string_view text, std::string_view what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The colour pair a cell of the emulated terminal shows, as the renderer's colour values.
CellColors Shown(const e2e::EmulatedTerminal& terminal, int row, int column, ColorMode depth) {
  // The emulator counts cells from 1, the renderer from 0.
  const e2e::ScreenCell cell = terminal.CellAt(row + 1, column + 1);
  EXPECT_EQ(cell.glyph, U'\u2580') << row << "," << column;
  return e2e::ShownColors(cell, depth);
}

struct Machine {
  PictureBytes picture{};
  DacColors dac{};
};

// A fresh palette keeps the expected colours independent of the one cached in the DrawnPicture
// under test.
std::array<TerminalColor, 256> Colors(const DacColors& dac, ColorMode depth) {
  TerminalPalette palette;
  return palette.Map(dac, depth);
}

// Every cell of the picture as the terminal shows it must be the two pixels it stands for.
void ExpectShowsPicture(const e2e::EmulatedTerminal& terminal, const Machine& machine, TerminalSize size,
                        ColorMode depth) {
  const PictureLayout layout = FitPicture(size);
  const auto colors = Colors(machine.dac, depth);
  for (int row = 0; row < layout.rows; ++row) {
    for (int c = 0; c < layout.columns; ++c) {
      ASSERT_EQ(Shown(terminal, layout.top + row, layout.left + c, depth),
                e2e::PictureCellColors(layout, colors, machine.picture, row, c))
          << row << "," << c;
    }
  }
}

// The same generator state gives the same machine, so a failure with a fixed seed can be repeated.
Machine RandomMachine(std::mt19937& random) {
  Machine machine;
  for (auto& color : machine.dac) {
    color = {static_cast<std::uint8_t>(random() % 64), static_cast<std::uint8_t>(random() % 64),
             static_cast<std::uint8_t>(random() % 64)};
  }
  // Blocks of one colour, as pictures have, with scattered single pixels.
  for (int i = 0; i < kPictureBytes; ++i) {
    // Blocks of 20x20 pixels, 16 across and 10 down, numbered 0 to 159. Pixel (45, 30) lies in
    // block column 2 of block row 1 and gets index 16 + 2 = 18.
    machine.picture[i] = static_cast<std::uint8_t>((i / 320 / 20 * 16 + i % 320 / 20) % 256);
  }
  for (int i = 0; i < 500; ++i)
    machine.picture[random() % kPictureBytes] = static_cast<std::uint8_t>(random() % 256);
  return machine;
}

// Changes pixels and a DAC entry together, so the next frame has to combine scattered cells with
// cells whose index stayed but whose colour moved.
void ChangeSome(Machine& machine, std::mt19937& random) {
  for (int i = 0; i < 200; ++i)
    machine.picture[random() % kPictureBytes] = static_cast<std::uint8_t>(random() % 256);
  machine.dac[random() % 256] = {static_cast<std::uint8_t>(random() % 64), 0, 7};
}

// The emulator and the DrawnPicture both live through all five frames. Only the first is a full
// redraw, so a changed cell the renderer failed to send would still show its old colours in a
// later frame.
TEST(RenderPicture, FramesAfterFramesShowThePictureInATerminalEmulator) {
  for (const ColorMode depth : {ColorMode::TrueColor, ColorMode::Indexed256}) {
    std::mt19937 random(7);
    Machine machine = RandomMachine(random);
    const TerminalSize size{50, 160};
    e2e::EmulatedTerminal terminal(size.rows, size.columns);
    DrawnPicture drawn;
    for (int frame = 0; frame < 5; ++frame) {
      std::string out;
      RenderPicture(machine.picture, machine.dac, size, depth, drawn, out);
      terminal.Feed(out);
      ExpectShowsPicture(terminal, machine, size, depth);
      ChangeSome(machine, random);
    }
  }
}

TEST(RenderPicture, AnUnchangedPictureSendsNothing) {
  std::mt19937 random(1);
  const Machine machine = RandomMachine(random);
  DrawnPicture drawn;
  std::string out;
  RenderPicture(machine.picture, machine.dac, {25, 80}, ColorMode::TrueColor, drawn, out);
  out.clear();
  RenderPicture(machine.picture, machine.dac, {25, 80}, ColorMode::TrueColor, drawn, out);
  EXPECT_EQ(out, "");
}

// On 160x50 the picture is 133x50 cells from column 13; pixel (x, y) shown by cell (c, r) is
// x = (2c+1)*320/266 and y = 2p+1 with p = 2r for the upper pixel.
TEST(RenderPicture, OnePixelChangedSendsOneCell) {
  Machine machine;
  machine.dac[5] = {63, 63, 63};
  DrawnPicture drawn;
  std::string out;
  const TerminalSize size{50, 160};
  RenderPicture(machine.picture, machine.dac, size, ColorMode::TrueColor, drawn, out);
  out.clear();
  const int cell = 40, row = 10;
  // For cell 40 of row 10 this is x = 81 * 320 / 266 = 97 and y = 41, its upper pixel.
  machine.picture[(4 * row + 1) * kPictureWidth + (2 * cell + 1) * 320 / 266] = 5;
  RenderPicture(machine.picture, machine.dac, size, ColorMode::TrueColor, drawn, out);
  // Row 10 + 1 and column 13 + 40 + 1 give 11;54. The lower pixel is still black, as is the pen's
  // background, so only the foreground is sent.
  EXPECT_EQ(out, "\x1b[11;54H\x1b[38;2;255;255;255m\xE2\x96\x80");

  out.clear();
  // The first samples are at column 320 / 266 = 1 and row 1, so the corner pixel falls between
  // them.
  machine.picture[0] = 5;  // a pixel no cell samples
  RenderPicture(machine.picture, machine.dac, size, ColorMode::TrueColor, drawn, out);
  EXPECT_EQ(out, "");
}

TEST(RenderPicture, APaletteChangeSendsTheCellsOfThatColourOnly) {
  Machine machine;
  // Fills picture rows 100 to 103 with index 9. At 25 rows of cells the samples are four picture
  // rows apart (98, 102, 106), so just one of them falls in the band.
  std::fill_n(machine.picture.begin() + 100 * kPictureWidth, 4 * kPictureWidth, 9);
  DrawnPicture drawn;
  std::string out;
  RenderPicture(machine.picture, machine.dac, {25, 80}, ColorMode::Indexed256, drawn, out);
  out.clear();
  // No pixel uses entry 200: the palette is mapped again, yet each cell compares equal.
  machine.dac[200] = {63, 0, 0};
  RenderPicture(machine.picture, machine.dac, {25, 80}, ColorMode::Indexed256, drawn, out);
  EXPECT_EQ(out, "");
  machine.dac[9] = {63, 0, 0};
  RenderPicture(machine.picture, machine.dac, {25, 80}, ColorMode::Indexed256, drawn, out);
  // On 80x25 pixel row 25 shows picture row 102: the lower half of cell row 12, a run of 67.
  EXPECT_EQ(Count(out, kBlock), 67);
  // The picture starts at column 6, hence 13;7. The upper halves stay black, so a single
  // background change serves the whole run.
  EXPECT_EQ(out.substr(0, out.find(kBlock)), "\x1b[13;7H\x1b[48;5;196m");
}

// A 3x1 terminal shows a 3x1 picture: cells sample pixels (53, 160, 266) of rows 50 and 150.
TEST(RenderPicture, TheBytesOfATinyTerminal) {
  Machine machine;
  machine.dac[1] = {63, 0, 0};
  machine.dac[2] = {0, 0, 63};
  machine.dac[3] = {63, 63, 63};
  for (const int x : {53, 160}) machine.picture[50 * kPictureWidth + x] = 1;
  machine.picture[50 * kPictureWidth + 266] = 3;
  for (const int x : {53, 160, 266}) machine.picture[150 * kPictureWidth + x] = 2;
  DrawnPicture drawn;
  std::string out;
  RenderPicture(machine.picture, machine.dac, {1, 3}, ColorMode::TrueColor, drawn, out);
  // The first two cells share red over blue and need one SGR. The third keeps the blue background
  // and sends only its white foreground.
  EXPECT_EQ(out,
            "\x1b[0;48;2;0;0;0m\x1b[2J"
            "\x1b[1H\x1b[38;2;255;0;0;48;2;0;0;255m\xE2\x96\x80\xE2\x96\x80"
            "\x1b[38;2;255;255;255m\xE2\x96\x80");

  // The cursor waits to wrap after the last column, so the next cell is reached absolutely.
  out.clear();
  machine.picture[150 * kPictureWidth + 160] = 3;
  machine.picture[150 * kPictureWidth + 266] = 3;
  RenderPicture(machine.picture, machine.dac, {1, 3}, ColorMode::TrueColor, drawn, out);
  // The pen was left at white over blue, so the middle cell, red over white, changes both halves;
  // the last then changes the foreground alone.
  EXPECT_EQ(out,
            "\x1b[1;2H\x1b[38;2;255;0;0;48;2;255;255;255m\xE2\x96\x80"
            "\x1b[38;2;255;255;255m\xE2\x96\x80");
}

TEST(RenderPicture, SkipsUnchangedCellsOfARowWithAForwardMove) {
  Machine machine;
  machine.dac[4] = {0, 63, 0};
  DrawnPicture drawn;
  std::string out;
  RenderPicture(machine.picture, machine.dac, {1, 3}, ColorMode::Indexed256, drawn, out);
  out.clear();
  machine.picture[50 * kPictureWidth + 53] = 4;
  machine.picture[50 * kPictureWidth + 266] = 4;
  RenderPicture(machine.picture, machine.dac, {1, 3}, ColorMode::Indexed256, drawn, out);
  // The first frame ended in the last column, so the cursor is unknown and the first move is
  // absolute. Drawing cell 0 leaves it at column 1, one step short of cell 2, and the pen already
  // has the right colours.
  EXPECT_EQ(out, "\x1b[1H\x1b[38;5;46m\xE2\x96\x80\x1b[C\xE2\x96\x80");
}

TEST(RenderPicture, AResizeRedrawsEverythingAtTheNewScale) {
  std::mt19937 random(3);
  const Machine machine = RandomMachine(random);
  e2e::EmulatedTerminal terminal(50, 160);
  DrawnPicture drawn;
  std::string out;
  RenderPicture(machine.picture, machine.dac, {50, 160}, ColorMode::TrueColor, drawn, out);
  terminal.Feed(out);
  for (const TerminalSize size : {TerminalSize{25, 80}, TerminalSize{60, 200}}) {
    out.clear();
    terminal.Resize(size.rows, size.columns);
    RenderPicture(machine.picture, machine.dac, size, ColorMode::TrueColor, drawn, out);
    terminal.Feed(out);
    // Searching backwards from position 0 can match only there, so this checks that the output
    // begins with the clear.
    EXPECT_EQ(out.rfind("\x1b[0;48;2;0;0;0m\x1b[2J", 0), 0u);
    const PictureLayout layout = FitPicture(size);
    // The sizes give 67x25 and 160x60 cells, and each cell must be sent once.
    EXPECT_EQ(Count(out, kBlock), layout.columns * layout.rows);
    ExpectShowsPicture(terminal, machine, size, ColorMode::TrueColor);
  }
}

TEST(RenderPicture, ADepthChangeOrAForgottenScreenRedrawsEverything) {
  Machine machine;
  DrawnPicture drawn;
  std::string out;
  RenderPicture(machine.picture, machine.dac, {25, 80}, ColorMode::TrueColor, drawn, out);
  out.clear();
  RenderPicture(machine.picture, machine.dac, {25, 80}, ColorMode::Indexed256, drawn, out);
  EXPECT_EQ(Count(out, kBlock), 67 * 25);
  // One colour all over: one clear and one pen, then blocks only.
  EXPECT_EQ(Count(out, "m"), 2);
  out.clear();
  ForgetDrawnPicture(drawn);
  RenderPicture(machine.picture, machine.dac, {25, 80}, ColorMode::Indexed256, drawn, out);
  EXPECT_EQ(Count(out, kBlock), 67 * 25);
}

TEST(PictureScreen, EnteringAndLeavingUseTheAlternateScreenAndForgetIt) {
  Machine machine;
  DrawnPicture drawn;
  std::string out;
  EnterPictureScreen(drawn, out);
  EXPECT_EQ(out, "\x1b[?1049h\x1b[?25l");
  // Leaves a known screen of the same size, depth and picture. If it were not forgotten, the last
  // render would find nothing changed and send no block.
  RenderPicture(machine.picture, machine.dac, {25, 80}, ColorMode::TrueColor, drawn, out);
  out.clear();
  LeavePictureScreen(drawn, out);
  EXPECT_EQ(out, "\x1b[0m\x1b[?25h\x1b[?1049l");
  out.clear();
  EnterPictureScreen(drawn, out);
  RenderPicture(machine.picture, machine.dac, {25, 80}, ColorMode::TrueColor, drawn, out);
  EXPECT_EQ(Count(out, kBlock), 67 * 25);
}

}  // namespace
}  // namespace platform::terminal::picture
