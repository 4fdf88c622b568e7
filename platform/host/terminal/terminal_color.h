// The DAC's colours as a terminal can show them. The DAC held 6 bits a component; widened to
// 8 bits they go out as 24-bit colour where the terminal has it, else as the nearest colour of
// the xterm 256-colour set (its 6x6x6 cube and its grey ramp; the first 16 vary by theme).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/vga/vga.h"

namespace platform::picture {

enum class ColorDepth { TrueColor, Palette256 };

struct RgbColor {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

// 0xRRGGBB for TrueColor, a colour number 16..255 for Palette256.
using TerminalColor = std::uint32_t;

RgbColor WidenDacColor(DacColor color);
TerminalColor TerminalColorOf(RgbColor color, ColorDepth depth);

// The terminal colour of every DAC entry, worked out again only when the DAC changed.
class TerminalPalette {
 public:
  const std::array<TerminalColor, 256>& Map(const std::array<DacColor, 256>& dac, ColorDepth depth);

 private:
  std::array<DacColor, 256> dac_{};
  ColorDepth depth_ = ColorDepth::TrueColor;
  bool valid_ = false;
  std::array<TerminalColor, 256> colors_{};
};

// The SGR parameters that select `color` as foreground or background, e.g. "38;2;255;0;0".
enum class Plane { Foreground, Background };
void AppendColorParameters(std::string& out, TerminalColor color, ColorDepth depth, Plane plane);

}  // namespace platform::picture
