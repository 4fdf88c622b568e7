/*
 * Checks the colour functions against fixed tables, from palette entry and nearest colour number
 * to the finished SGR parameters. The expected values are written out rather than computed, so a
 * changed palette, cube or grey formula shows up as a mismatch. Each test stands alone and shares
 * no state with the others.
 */
#include "platform/host/terminal/colors.h"

#include <gtest/gtest.h>

namespace platform::terminal {
namespace {

// Packing the three channels as 0xRRGGBB lets one comparison cover a whole colour.
TEST(Colors, TheVgaTextPaletteExactly) {
  const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int color = 0; color < 16; ++color) {
    const Rgb rgb = VgaColor(color);
    EXPECT_EQ((rgb.red << 16) | (rgb.green << 8) | rgb.blue, expected[color]) << color;
  }
}

TEST(Colors, NearestOf256) {
  struct Case {
    Rgb rgb;
    int index;
  };
  // Brown takes cube levels 3, 1 and 0, so 16 + 108 + 6 = 130. Dark grey 85 is nearer to grey 88
  // than to cube level 95, so it gets 232 + 8 = 240.
  for (const Case& c :
       {Case{{0, 0, 0}, 16}, Case{{255, 255, 255}, 231}, Case{{0, 0, 0xAA}, 19}, Case{{0xAA, 0x55, 0}, 130},
        Case{{0x55, 0x55, 0x55}, 240}, Case{{0xAA, 0xAA, 0xAA}, 248}, Case{{0x55, 0x55, 0xFF}, 63},
        Case{{0xFF, 0xFF, 0x55}, 227}}) {
    // The channels are widened to int because a uint8_t would be streamed as a character.
    EXPECT_EQ(Nearest256(c.rgb), c.index)
        << int{c.rgb.red} << "," << int{c.rgb.green} << "," << int{c.rgb.blue};
  }
}

TEST(Colors, ModeFromWhatTheTerminalSaysOfItself) {
  struct Case {
    ColorHints hints;
    ColorMode mode;
  };
  // Either direct colour hint outranks the count, even a count of 8. An unrecognised COLORTERM
  // such as "yes" is ignored, and 88 colours or an unknown count of -1 fall back to Ansi16.
  for (const Case& c :
       {Case{{"truecolor", false, 8}, ColorMode::TrueColor}, Case{{"24bit", false, -1}, ColorMode::TrueColor},
        Case{{"", true, 256}, ColorMode::TrueColor}, Case{{"", false, 256}, ColorMode::Indexed256},
        Case{{"yes", false, 88}, ColorMode::Ansi16}, Case{{"", false, 8}, ColorMode::Ansi16},
        Case{{"", false, -1}, ColorMode::Ansi16}}) {
    EXPECT_EQ(ChooseColorMode(c.hints), c.mode) << c.hints.colorTerm << " " << c.hints.colors;
  }
}

TEST(Colors, SgrParametersInEachMode) {
  struct Case {
    ColorMode mode;
    int color;
    Layer layer;
    const char* parameters;
  };
  // Red, 4, is (170, 0, 0), whose cube number is 16 + 36 * 3 = 124.
  for (const Case& c : {Case{ColorMode::TrueColor, 6, Layer::Foreground, "38;2;170;85;0"},
                        Case{ColorMode::TrueColor, 1, Layer::Background, "48;2;0;0;170"},
                        Case{ColorMode::Indexed256, 8, Layer::Foreground, "38;5;240"},
                        Case{ColorMode::Indexed256, 4, Layer::Background, "48;5;124"},
                        Case{ColorMode::Ansi16, 1, Layer::Foreground, "34"},
                        Case{ColorMode::Ansi16, 14, Layer::Foreground, "93"},
                        Case{ColorMode::Ansi16, 6, Layer::Background, "43"}}) {
    std::string out;
    AppendColor(out, c.mode, c.color, c.layer);
    EXPECT_EQ(out, c.parameters);
  }
}

// The 256-colour numbers are those of the cube and the grey ramp, never the themed first 16.
TEST(Colors, TerminalColorIsRgbOrTheNearestCubeOrGreyColour) {
  // The value 47 is one nearer to cube level 0 than to 95, yet grey 48 beats both and gives 232 +
  // 4 = 236.
  const std::tuple<Rgb, TerminalColor, TerminalColor> cases[] = {
      {{0, 0, 0}, 0x000000, 16},      {{255, 255, 255}, 0xFFFFFF, 231}, {{255, 0, 0}, 0xFF0000, 196},
      {{95, 135, 175}, 0x5F87AF, 67}, {{128, 128, 128}, 0x808080, 244}, {{8, 8, 8}, 0x080808, 232},
      {{170, 85, 0}, 0xAA5500, 130},  {{47, 47, 47}, 0x2F2F2F, 236},
  };
  for (const auto& [rgb, trueColor, number] : cases) {
    EXPECT_EQ(TerminalColorOf(rgb, ColorMode::TrueColor), trueColor);
    EXPECT_EQ(TerminalColorOf(rgb, ColorMode::Indexed256), number);
  }
}

// One string takes all three calls, which shows that the function appends and leaves earlier text
// alone. Black must still be spelled out as 0;0;0.
TEST(Colors, SgrParametersOfATerminalColour) {
  std::string out;
  AppendColorParameters(out, 0xFF0080, ColorMode::TrueColor, Layer::Foreground);
  out += '|';
  AppendColorParameters(out, 0x000000, ColorMode::TrueColor, Layer::Background);
  out += '|';
  AppendColorParameters(out, 196, ColorMode::Indexed256, Layer::Background);
  EXPECT_EQ(out, "38;2;255;0;128|48;2;0;0;0|48;5;196");
}

}  // namespace
}  // namespace platform::terminal
