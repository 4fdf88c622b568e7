// Drawing on an 80x25 text screen for the kit's art: texts, filled areas, line boxes and
// pictures of half-block pixels (two pixels a cell, one above the other, as ANSI artists drew
// them with the characters 220, 223 and 219).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/text/text_screen.h"

namespace kitgen {

enum class Blink { Off, On };

constexpr std::uint8_t Colour(int foreground, int background, Blink blink = Blink::Off) {
  return static_cast<std::uint8_t>((blink == Blink::On ? 0x80 : 0) | ((background & 7) << 4) |
                                   (foreground & 15));
}

struct Area {
  int top = 1;
  int left = 1;
  int bottom = 1;
  int right = 1;
};

enum class Line { Single, Double };

// Code page 437 glyphs the art uses by name.
namespace glyph {
inline constexpr std::uint8_t kLightShade = 176;
inline constexpr std::uint8_t kMediumShade = 177;
inline constexpr std::uint8_t kFullBlock = 219;
inline constexpr std::uint8_t kLowerHalf = 220;
inline constexpr std::uint8_t kUpperHalf = 223;
inline constexpr std::uint8_t kMiddleDot = 250;
}  // namespace glyph

void Text(platform::TextScreen& screen, int row, int column, std::string_view text, std::uint8_t colour);
// Text centred between two columns (the whole row by default), the odd blank on the right.
void Centred(platform::TextScreen& screen, int row, std::string_view text, std::uint8_t colour, int left = 1,
             int right = platform::kTextColumns);
void Fill(platform::TextScreen& screen, Area area, std::uint8_t code, std::uint8_t colour);
void Box(platform::TextScreen& screen, Area area, Line line, std::uint8_t colour);
// Recolours the cells of an area, keeping their characters.
void Recolour(platform::TextScreen& screen, Area area, std::uint8_t colour);

// Sprinkles up to `count` stars (small dots in blue, grey and white) over blank black cells
// of an area that have blank black neighbours left and right and lie outside `keepClear`
// (the holes of the big letters), at places a fixed seed picks, so every run of the
// generator draws the same sky.
void Stars(platform::TextScreen& screen, Area area, int count, std::uint32_t seed,
           std::initializer_list<Area> keepClear = {});

// A picture of pixels, one text line per pixel row: '.' or ' ' is transparent, any other
// character a colour through `palette` (a string of 16 characters, colour 0 first).
struct PixelArt {
  std::vector<std::string_view> rows;
  std::string_view palette;
};

// Draws the picture with its top-left pixel in the upper half of (row, column). Transparent
// pixels keep the cell's background; two colours in a cell need one of them dark (0-7).
void HalfBlocks(platform::TextScreen& screen, int row, int column, const PixelArt& art);

}  // namespace kitgen
