/*
 * Turns a colour into the SGR parameters a terminal understands. ChooseColorMode settles the mode
 * from the terminal's hints. AppendColor then takes a PC colour through the palette,
 * TerminalColorOf and AppendColorParameters, or in Ansi16 straight to a single code. Nothing here
 * keeps state, and the caller supplies the escape that opens the sequence and the letter that ends
 * it.
 */
#include "platform/host/terminal/colors.h"

#include <array>

#include "platform/host/terminal/control_sequences.h"

namespace platform::terminal {
namespace {

constexpr std::array<Rgb, 16> kVgaPalette{{
    // clang-format off
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
    // clang-format on
}};

// The PC numbers its colours blue=1, green=2, red=4; ANSI numbers them red=1, green=2, blue=4.
constexpr std::array<int, 8> kAnsiOfPc{0, 4, 2, 6, 1, 5, 3, 7};

// The first step is 95 and the others are 40, so a level's index cannot be had by one plain
// division.
constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};

int DistanceSquared(Rgb a, int red, int green, int blue) {
  const int dr = a.red - red;
  const int dg = a.green - green;
  const int db = a.blue - blue;
  return dr * dr + dg * dg + db * db;
}

// The strict comparison keeps the lower level on a tie: 115 lies 20 from both 95 and 135 and gives
// index 1.
int NearestCubeLevel(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    const int distance = value - kCubeLevels[static_cast<std::size_t>(i)];
    const int bestDistance = value - kCubeLevels[static_cast<std::size_t>(best)];
    if (distance * distance < bestDistance * bestDistance) best = i;
  }
  return best;
}

}  // namespace

Rgb VgaColor(int color) { return kVgaPalette[static_cast<std::size_t>(color & 15)]; }

// The squared distance is a sum over the channels, so the nearest level of each channel taken
// alone gives the nearest cube colour. Only the 24 greys are left to compare.
int Nearest256(Rgb rgb) {
  const int r = NearestCubeLevel(rgb.red);
  const int g = NearestCubeLevel(rgb.green);
  const int b = NearestCubeLevel(rgb.blue);
  int best = 16 + 36 * r + 6 * g + b;
  int bestDistance =
      DistanceSquared(rgb, kCubeLevels[static_cast<std::size_t>(r)], kCubeLevels[static_cast<std::size_t>(g)],
                      kCubeLevels[static_cast<std::size_t>(b)]);
  for (int grey = 0; grey < 24; ++grey) {
    const int level = 8 + 10 * grey;
    const int distance = DistanceSquared(rgb, level, level, level);
    // A grey must be strictly nearer to replace the cube colour: (4, 4, 4) is equally far from
    // black and from grey 8, and stays 16.
    if (distance < bestDistance) {
      best = 232 + grey;
      bestDistance = distance;
    }
  }
  return best;
}

int AnsiColorOf(int color) { return kAnsiOfPc[static_cast<std::size_t>(color & 7)]; }

ColorMode ChooseColorMode(const ColorHints& hints) {
  if (hints.colorTerm == "truecolor" || hints.colorTerm == "24bit" || hints.directColor)
    return ColorMode::TrueColor;
  if (hints.colors >= 256) return ColorMode::Indexed256;
  return ColorMode::Ansi16;
}

// Ansi16 has no form here and would come out as packed RGB, so AppendColor handles that mode
// before calling.
TerminalColor TerminalColorOf(Rgb rgb, ColorMode mode) {
  if (mode == ColorMode::Indexed256) return static_cast<TerminalColor>(Nearest256(rgb));
  return TerminalColor{rgb.red} << 16 | TerminalColor{rgb.green} << 8 | rgb.blue;
}

// No semicolon is written before or after the parameters, so a caller that joins several sets must
// separate them.
void AppendColorParameters(std::string& out, TerminalColor color, ColorMode mode, Layer layer) {
  out += layer == Layer::Foreground ? "38;" : "48;";
  if (mode == ColorMode::Indexed256) {
    out += "5;";
    AppendNumber(out, color);
    return;
  }
  out += "2;";
  AppendNumber(out, color >> 16 & 0xFF);
  out += ';';
  AppendNumber(out, color >> 8 & 0xFF);
  out += ';';
  AppendNumber(out, color & 0xFF);
}

void AppendColor(std::string& out, ColorMode mode, int color, Layer layer) {
  if (mode != ColorMode::Ansi16) {
    AppendColorParameters(out, TerminalColorOf(VgaColor(color), mode), mode, layer);
    return;
  }
  // Bright foregrounds as 90-97, which xterm and the Linux console both understand.
  const bool bright = (color & 8) != 0;
  const bool foreground = layer == Layer::Foreground;
  // Yellow, 14, as foreground is 90 + 3 = 93; brown, 6, as background is 40 + 3 = 43.
  const int base = foreground ? (bright ? 90 : 30) : (bright ? 100 : 40);
  AppendNumber(out, static_cast<unsigned>(base + AnsiColorOf(color)));
}

}  // namespace platform::terminal
