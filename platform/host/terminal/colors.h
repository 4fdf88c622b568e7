// Colours as a terminal is told to show them: in 24-bit colour exactly, else as the nearest of
// xterm's 256 colours (its 6x6x6 cube and grey ramp; the first 16 vary by theme), else as the
// 16 ANSI colours (the Linux console). The text screen's sixteen colours are those of the
// VGA's default text palette.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::terminal {

enum class ColorMode { TrueColor, Indexed256, Ansi16 };

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Colour 0..15 of the VGA's default text palette.
Rgb VgaColor(int color);
// The colour of xterm's 256 (its fixed cube and grey ramp, 16..255) nearest to `rgb`.
int Nearest256(Rgb rgb);
// The ANSI colour number (0..7: black, red, green, yellow, blue, magenta, cyan, white) of PC
// colour 0..15; the bright half differs only in intensity.
int AnsiColorOf(int color);

// What the terminal says of itself: COLORTERM, and terminfo's RGB or Tc flag and colour count.
struct ColorHints {
  std::string_view colorTerm;
  bool directColor = false;
  int colors = -1;
};
ColorMode ChooseColorMode(const ColorHints& hints);

// A colour as a terminal takes it: 0xRRGGBB in TrueColor, a colour number 16..255 in
// Indexed256.
using TerminalColor = std::uint32_t;
TerminalColor TerminalColorOf(Rgb rgb, ColorMode mode);

enum class Layer { Foreground, Background };
// Appends the SGR parameters that set `color` (TrueColor or Indexed256) as the foreground or
// the background: "38;2;255;0;0", "48;5;196".
void AppendColorParameters(std::string& out, TerminalColor color, ColorMode mode, Layer layer);
// Appends the SGR parameters ("38;2;r;g;b", "48;5;n", "94" ...) that set PC colour `color`.
void AppendColor(std::string& out, ColorMode mode, int color, Layer layer);

}  // namespace platform::terminal
