/*
 * Builds the big name from letter bitmaps and paints it onto a text screen. The bitmaps are joined
 * row by row into one '#' mask, the mask becomes palette letters with a shadow added, and
 * HalfBlocks turns those pixels into cells. The mask is 60 pixels wide (15 + 13 + 10 + 13 and
 * three gaps of 3), so changing a letter's width means changing kLogoColumns too.
 */
#include "tools/kitgen/logo.h"

#include <array>
#include <string>
#include <vector>

#include "tools/kitgen/canvas.h"

namespace kitgen {
namespace {

constexpr int kPixelRows = 12;
using Letter = std::array<std::string_view, kPixelRows>;

constexpr Letter kQ = {
    "...#######.....", ".###########...", "####.....####..", "###.......###..",
    "###.......###..", "###.......###..", "###.......###..", "###...##..###..",
    "###....##.###..", "####....#####..", ".############..", "...#######.####",
};
constexpr Letter kO = {
    "...#######...", ".###########.", "####.....####", "###.......###", "###.......###", "###.......###",
    "###.......###", "###.......###", "###.......###", "####.....####", ".###########.", "...#######...",
};
constexpr Letter kSmallR = {
    "..........", "..........", "..........", "..........", "###.#####.", "#########.",
    "####...###", "###.......", "###.......", "###.......", "###.......", "###.......",
};
constexpr Letter kV = {
    "###.......###", "###.......###", "###.......###", "###.......###", "####.....####", ".###.....###.",
    ".####...####.", "..###...###..", "..####.####..", "...#######...", "....#####....", ".....###.....",
};

constexpr std::string_view kPalette = "0bgcrmyw8BGCRMYW";
constexpr std::string_view kGap = "...";

// The four letters side by side, '#' for a pixel of the name.
std::vector<std::string> NamePixels() {
  std::vector<std::string> rows(kPixelRows);
  for (int y = 0; y < kPixelRows; ++y) {
    std::size_t i = static_cast<std::size_t>(y);
    rows[i] = std::string(kQ[i]) + std::string(kGap) + std::string(kO[i]) + std::string(kGap) +
              std::string(kSmallR[i]) + std::string(kGap) + std::string(kV[i]);
  }
  return rows;
}

// Colours each row by the ramp and lays the shadow under the name, one pixel down and right.
std::vector<std::string> ColouredPixels(const LogoColours& colours) {
  std::vector<std::string> name = NamePixels();
  std::size_t width = name.front().size() + 1;
  // The extra row and column hold the shadow's overhang: 61 by 13 pixels, which at two pixel rows
  // to a cell take 7 text rows.
  std::vector<std::string> out(kPixelRows + 1, std::string(width, '.'));
  for (std::size_t y = 0; y < name.size(); ++y) {
    for (std::size_t x = 0; x < name[y].size(); ++x) {
      if (name[y][x] != '#') continue;
      out[y][x] = colours.ramp[y];
      // The bounds tests come first so the mask is not read past its last row or column. Shadow
      // goes only where the mask has no letter pixel, so it cannot overwrite the ramp colour of a
      // neighbour.
      if (y + 1 >= name.size() || x + 1 >= name[y + 1].size() || name[y + 1][x + 1] != '#') {
        out[y + 1][x + 1] = colours.shadow;
      }
    }
  }
  return out;
}

}  // namespace

// Both ends are inclusive, hence the - 1: LogoArea(2, 10) covers rows 2-8 and columns 10-70.
Area LogoArea(int row, int column) { return {row, column, row + kLogoRows - 1, column + kLogoColumns - 1}; }

void DrawLogo(platform::TextScreen& screen, int row, int column, const LogoColours& colours) {
  std::vector<std::string> pixels = ColouredPixels(colours);
  PixelArt art{{pixels.begin(), pixels.end()}, kPalette};
  HalfBlocks(screen, row, column, art);
}

}  // namespace kitgen
