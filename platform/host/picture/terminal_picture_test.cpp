/*
 * Tabulates when a terminal can show the picture and at which colour depth, through the pure
 * decision function, so no real terminal is needed.
 */
#include "platform/host/picture/terminal_picture.h"

#include <gtest/gtest.h>

namespace platform::picture {
namespace {

using terminal::ColorMode;

TEST(PictureDepthFor, NeedsAnOutputTerminalOfEightyByTwentyFiveWithTwoHundredFiftySixColours) {
  struct Case {
    bool outputIsTerminal;
    TerminalSize size;
    ColorMode colorMode;
    std::optional<ColorDepth> depth;
  };
  // Sizes are rows first, though the failure message prints columns first. The first case sits
  // exactly on the minimum size; the last two fall one row or one column short.
  const Case cases[] = {
      {true, {25, 80}, ColorMode::TrueColor, ColorDepth::TrueColor},
      {true, {50, 160}, ColorMode::Indexed256, ColorDepth::Palette256},
      {true, {25, 80}, ColorMode::Ansi16, std::nullopt},
      {false, {50, 160}, ColorMode::TrueColor, std::nullopt},
      {true, {24, 80}, ColorMode::TrueColor, std::nullopt},
      {true, {25, 79}, ColorMode::Indexed256, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureDepthFor(c.outputIsTerminal, c.size, c.colorMode), c.depth)
        << c.outputIsTerminal << " " << c.size.columns << "x" << c.size.rows;
  }
}

}  // namespace
}  // namespace platform::picture
