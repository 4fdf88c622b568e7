#include "platform/host/terminal/picture/terminal_picture.h"

#include <gtest/gtest.h>

namespace platform::terminal::picture {
namespace {

// 80x24, most emulators' first size, shows the picture; refusals name what is missing.
TEST(PictureDepthFor, NeedsAnOutputTerminalOfFortyByThirteenWithTwoHundredFiftySixColours) {
  struct Case {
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
    std::string refusal;
    EXPECT_EQ(PictureDepthFor(c.outputIsTerminal, c.size, c.colors, refusal), c.depth)
        << c.size.columns << "x" << c.size.rows;
    EXPECT_EQ(refusal, c.refusal);
  }
}

}  // namespace
}  // namespace platform::terminal::picture
