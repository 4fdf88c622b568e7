/*
 * Turns the 6-bit colours of the VGA palette into what a terminal accepts, either 24-bit values or
 * numbers in the 256-colour palette, and writes them as SGR parameters. A palette goes through
 * widening to 8 bits, then packing or a nearest-colour search, and the finished table is kept
 * until the palette or the depth changes. The depth used for mapping must also be the one given
 * when the parameters are written, since the value alone does not tell which kind it is.
 */
#include "platform/host/picture/terminal_color.h"

#include <algorithm>
#include <charconv>

namespace platform::picture {
namespace {

constexpr std::array<std::uint8_t, 6> kCubeLevels{0, 95, 135, 175, 215, 255};
constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;
constexpr int kGreyCount = 24;

int GreyLevel(int step) { return 8 + 10 * step; }

// The limits are the midpoints between cube levels: 47.5, 115, then every 40 from 155. So 154
// gives 119 / 40 = 2 (level 135) and 155 gives 3 (level 175).
int CubeStep(int value) {
  if (value < 48) return 0;
  if (value < 115) return 1;
  return (value - 35) / 40;
}

// The grey step whose level 8 + 10k lies nearest the mean of the three components.
int GreyStep(RgbColor color) {
  const int sum = color.red + color.green + color.blue;
  // Rounds (mean - 8) / 10 in whole numbers: for 128, 128, 128 the sum 384 gives 375 / 30 = 12,
  // level 128. White would give 25, hence the clamp to 23.
  return std::clamp((sum - 9) / 30, 0, kGreyCount - 1);
}

int DistanceSquared(RgbColor a, RgbColor b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

void AppendNumber(std::string& out, unsigned value) {
  char digits[10];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

}  // namespace

RgbColor WidenDacColor(DacColor color) {
  const auto widen = [](std::uint8_t v) {
    return static_cast<std::uint8_t>((v & 0x3F) << 2 | (v & 0x3F) >> 4);
  };
  return {widen(color.red), widen(color.green), widen(color.blue)};
}

// Takes numbers from 16 up; a lower one would index the cube levels below zero. For 67 the cube
// offset is 51, giving steps 1, 2, 3 and the colour 95, 135, 175.
RgbColor ColorOf256(std::uint8_t number) {
  if (number >= kGreyStart) {
    const auto level = static_cast<std::uint8_t>(GreyLevel(number - kGreyStart));
    return {level, level, level};
  }
  const int cube = number - kCubeStart;
  return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}

// The cube is searched per component, which finds its nearest point; the grey ramp by the mean.
std::uint8_t NearestOf256(RgbColor color) {
  const auto cube = static_cast<std::uint8_t>(kCubeStart + 36 * CubeStep(color.red) +
                                              6 * CubeStep(color.green) + CubeStep(color.blue));
  const auto grey = static_cast<std::uint8_t>(kGreyStart + GreyStep(color));
  // On a tie the cube colour wins.
  return DistanceSquared(color, ColorOf256(grey)) < DistanceSquared(color, ColorOf256(cube))
             ? grey
             : cube;
}

const std::array<TerminalColor, 256>& TerminalPalette::Map(const std::array<DacColor, 256>& dac,
                                                           ColorDepth depth) {
  // The returned reference is to the stored table, which a later call with another palette or
  // depth overwrites.
  if (valid_ && depth == depth_ && dac == dac_) return colors_;
  for (std::size_t i = 0; i < dac.size(); ++i) {
    const RgbColor rgb = WidenDacColor(dac[i]);
    colors_[i] = depth == ColorDepth::TrueColor
                     ? TerminalColor{rgb.red} << 16 | TerminalColor{rgb.green} << 8 | rgb.blue
                     : NearestOf256(rgb);
  }
  dac_ = dac;
  depth_ = depth;
  valid_ = true;
  return colors_;
}

void AppendColorParameters(std::string& out, TerminalColor color, ColorDepth depth, Plane plane) {
  out += plane == Plane::Foreground ? "38;" : "48;";
  if (depth == ColorDepth::Palette256) {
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

}  // namespace platform::picture
