/*
 * Checks the pure decisions made before a picture is drawn: whether the terminal can show one and
 * in what colours, what the setting's text means, which kind of picture follows from it, and how
 * large a cell is. Answers, sizes and colours are built by hand and passed as arguments, so no
 * terminal is opened or asked. The tests share no state and can run in any order.
 */
#include "platform/host/terminal/picture/terminal_picture.h"

#include <gtest/gtest.h>

namespace platform::terminal::picture {
namespace {

// 80x24, most emulators' first size, shows the picture; refusals name what is missing.
TEST(PictureDepthFor, NeedsAnOutputTerminalOfFortyByThirteenWithTwoHundredFiftySixColours) {
  struct Case {
    // TerminalSize lists rows before columns, while the refusals print columns first: {12, 40} is
    // reported as 40x12.
    bool outputIsTerminal;
    TerminalSize size;
    TerminalColors colors;
    std::optional<ColorMode> depth;
    std::string refusal;
  };
  const Case cases[] = {
      {true, {24, 80}, {ColorMode::Indexed256, 256}, ColorMode::Indexed256, ""},
      {true, {13, 40}, {ColorMode::TrueColor, 256}, ColorMode::TrueColor, ""},
      {true,
       {12, 40},
       {ColorMode::TrueColor, 256},
       std::nullopt,
       "the terminal is 40x12, smaller than 40x13"},
      {true,
       {13, 39},
       {ColorMode::Indexed256, 256},
       std::nullopt,
       "the terminal is 39x13, smaller than 40x13"},
      {true, {25, 80}, {ColorMode::Ansi16, 8}, std::nullopt, "the terminal has 8 colours, fewer than 256"},
      {true,
       {25, 80},
       {ColorMode::Ansi16, -1},
       std::nullopt,
       "the terminal does not say that it has 256 colours"},
      {false, {50, 160}, {ColorMode::TrueColor, 256}, std::nullopt, "standard output is not a terminal"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case keeps one refusal from carrying over into the next, since an
    // accepted terminal must leave it empty.
    std::string refusal;
    EXPECT_EQ(PictureDepthFor(c.outputIsTerminal, c.size, c.colors, refusal), c.depth)
        << c.size.columns << "x" << c.size.rows;
    EXPECT_EQ(refusal, c.refusal);
  }
}

TEST(PictureSetting, NamesTheFourDisplaysAndNothingElse) {
  EXPECT_EQ(ParsePictureSetting(nullptr), PictureSetting::Automatic);
  // A variable set to nothing counts as unset, not as an unknown name.
  EXPECT_EQ(ParsePictureSetting(""), PictureSetting::Automatic);
  EXPECT_EQ(ParsePictureSetting("kitty"), PictureSetting::Kitty);
  EXPECT_EQ(ParsePictureSetting("sixel"), PictureSetting::Sixel);
  EXPECT_EQ(ParsePictureSetting("cells"), PictureSetting::Cells);
  EXPECT_EQ(ParsePictureSetting("none"), PictureSetting::None);
  // Names match exactly: a capital letter or a trailing space gives no setting at all rather than
  // Automatic.
  EXPECT_EQ(ParsePictureSetting("Sixel"), std::nullopt);
  EXPECT_EQ(ParsePictureSetting("sixel "), std::nullopt);
}

// The setting wins; else kitty's full colour before sixel's registers, and half blocks where the
// terminal answered neither or nothing at all.
TEST(ChoosePictureKind, TheSettingThenWhatTheTerminalAnswered) {
  const TerminalAnswers nothing;
  TerminalAnswers plain;
  plain.complete = true;
  // Each set of answers is copied from the one before, so `both` has sixel as well as kitty and
  // tests which is preferred.
  TerminalAnswers sixel = plain;
  sixel.sixel = true;
  TerminalAnswers both = sixel;
  both.kitty = true;
  EXPECT_EQ(ChoosePictureKind(PictureSetting::Automatic, nothing), PictureKind::Cells);
  EXPECT_EQ(ChoosePictureKind(PictureSetting::Automatic, plain), PictureKind::Cells);
  EXPECT_EQ(ChoosePictureKind(PictureSetting::Automatic, sixel), PictureKind::Sixel);
  EXPECT_EQ(ChoosePictureKind(PictureSetting::Automatic, both), PictureKind::Kitty);
  EXPECT_EQ(ChoosePictureKind(PictureSetting::Sixel, both), PictureKind::Sixel);
  EXPECT_EQ(ChoosePictureKind(PictureSetting::Cells, both), PictureKind::Cells);
  // A forced kind needs no answer from the terminal to back it.
  EXPECT_EQ(ChoosePictureKind(PictureSetting::Kitty, nothing), PictureKind::Kitty);
}

TEST(CellPixels, TheCellAnswerThenTheKernelsAreaThenTheTerminalsArea) {
  const TerminalSize size{25, 80};
  TerminalAnswers area;
  area.textArea = {800, 400};
  TerminalAnswers cell = area;
  cell.cell = {9, 18};
  EXPECT_EQ(CellPixels(cell, {640, 400}, size), (PixelSize{9, 18}));
  // The kernel's area goes before the text area the terminal answered: 640/80 by 400/25 gives
  // 8x16, where the answer would give 10x16.
  EXPECT_EQ(CellPixels(area, {640, 400}, size), (PixelSize{8, 16}));
  EXPECT_EQ(CellPixels(area, {}, size), (PixelSize{10, 16}));
  EXPECT_EQ(CellPixels({}, {}, size), (PixelSize{}));
  // An area with no height yields no cell size, even though a width is present.
  EXPECT_EQ(CellPixels({}, {40, 0}, size), (PixelSize{}));
}

}  // namespace
}  // namespace platform::terminal::picture
