/*
 * Turns 6-bit DAC colours into terminal colours and writes these as SGR parameters.
 * TerminalPalette::Map sends each entry through WidenDacColor and TerminalColorOf and keeps the
 * result. A TerminalColor does not tell its own form, so AppendColorParameters needs the depth it
 * was made with.
 */
#include "platform/host/terminal/terminal_color.h"

#include <charconv>

#include "platform/host/terminal/colors.h"

namespace platform::picture {
namespace {

void AppendNumber(std::string& out, unsigned value) {
  char digits[10];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

}  // namespace

RgbColor WidenDacColor(DacColor color) {
  const auto widen = [](std::uint8_t v) {
    // Repeating the top two bits reaches full white: 63 gives 252 | 3 = 255, and 16 gives 64 | 1 =
    // 65.
    return static_cast<std::uint8_t>((v & 0x3F) << 2 | (v & 0x3F) >> 4);
  };
  return {widen(color.red), widen(color.green), widen(color.blue)};
}

TerminalColor TerminalColorOf(RgbColor color, ColorDepth depth) {
  if (depth == ColorDepth::Palette256) {
    return static_cast<TerminalColor>(
        terminal::Nearest256(terminal::Rgb{color.red, color.green, color.blue}));
  }
  return TerminalColor{color.red} << 16 | TerminalColor{color.green} << 8 | color.blue;
}

const std::array<TerminalColor, 256>& TerminalPalette::Map(const std::array<DacColor, 256>& dac,
                                                           ColorDepth depth) {
  // The depth belongs to the key too, since the same DAC gives other numbers in each depth.
  if (valid_ && depth == depth_ && dac == dac_) return colors_;
  for (std::size_t i = 0; i < dac.size(); ++i) {
    colors_[i] = TerminalColorOf(WidenDacColor(dac[i]), depth);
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
