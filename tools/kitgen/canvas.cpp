/*
 * Draws text, fills, boxes, stars and half-block pictures straight into the cells of a TextScreen,
 * which is the only state the calls share. Later calls overwrite earlier ones, so the order of
 * drawing matters. Stars and HalfBlocks also read what is already there: Stars avoids it, so it
 * belongs after the drawings it must spare, and HalfBlocks takes over the background it finds.
 */
#include "tools/kitgen/canvas.h"

#include <algorithm>

namespace kitgen {
namespace {

constexpr int kTransparent = -1;

// Gives the pixel's index in the palette. A place beyond the last row or past the end of a short
// line is transparent, which lets HalfBlocks ask for a lower pixel that an odd row count lacks. A
// character not in the palette is transparent too.
int PixelColour(const PixelArt& art, std::size_t y, std::size_t x) {
  if (y >= art.rows.size() || x >= art.rows[y].size()) return kTransparent;
  char pixel = art.rows[y][x];
  if (pixel == '.' || pixel == ' ') return kTransparent;
  std::size_t colour = art.palette.find(pixel);
  return colour == std::string_view::npos ? kTransparent : static_cast<int>(colour);
}

// The cell that shows an upper and a lower pixel over the cell's own background.
platform::Cell HalfBlockCell(int upper, int lower, int background, platform::Cell old) {
  // A cell has one foreground of 16 colours and one background of 8, so with two colours the dark
  // one must become the background and the glyph is chosen to match.
  if (upper == kTransparent && lower == kTransparent) return old;
  if (upper == kTransparent) return {glyph::kLowerHalf, Colour(lower, background)};
  if (lower == kTransparent || lower == upper) {
    return {lower == upper ? glyph::kFullBlock : glyph::kUpperHalf, Colour(upper, background)};
  }
  if (lower < 8) return {glyph::kUpperHalf, Colour(upper, lower)};
  if (upper < 8) return {glyph::kLowerHalf, Colour(lower, upper)};
  // Both colours are bright, so the lower one loses its bright bit: 15 over 11 becomes 15 on 3,
  // attribute 0x3f.
  return {glyph::kUpperHalf, Colour(upper, lower & 7)};
}

bool Inside(const Area& area, int row, int column) {
  return row >= area.top && row <= area.bottom && column >= area.left && column <= area.right;
}

// A blank black cell, or the screen's edge: where a star may go without touching a drawing.
bool IsOpenSky(const platform::TextScreen& screen, int row, int column) {
  // This lets a star stand in column 1 or 80 and keeps the neighbour checks from reading a column
  // that does not exist.
  if (column < 1 || column > platform::kTextColumns) return true;
  platform::Cell cell = screen.At(row, column);
  // Only the background bits count; a blank with any foreground colour is still open.
  return cell.code == ' ' && (cell.attribute & 0x70) == 0;
}

}  // namespace

void Text(platform::TextScreen& screen, int row, int column, std::string_view text, std::uint8_t colour) {
  for (char c : text) {
    screen.Put(row, column++, platform::Cell{static_cast<std::uint8_t>(c), colour});
  }
}

void Centred(platform::TextScreen& screen, int row, std::string_view text, std::uint8_t colour, int left,
             int right) {
  int width = right - left + 1;
  // The cast keeps the difference signed, so a text wider than the space starts left of `left`
  // instead of wrapping round. Four characters on a full row start at 1 + 76 / 2 = 39.
  int start = left + (width - static_cast<int>(text.size())) / 2;
  Text(screen, row, start, text, colour);
}

void Fill(platform::TextScreen& screen, Area area, std::uint8_t code, std::uint8_t colour) {
  screen.Fill(area.top, area.left, area.bottom, area.right, platform::Cell{code, colour});
}

void Box(platform::TextScreen& screen, Area area, Line line, std::uint8_t colour) {
  bool single = line == Line::Single;
  std::uint8_t horizontal = single ? 196 : 205;
  std::uint8_t vertical = single ? 179 : 186;
  Fill(screen, {area.top, area.left, area.top, area.right}, horizontal, colour);
  Fill(screen, {area.bottom, area.left, area.bottom, area.right}, horizontal, colour);
  Fill(screen, {area.top, area.left, area.bottom, area.left}, vertical, colour);
  Fill(screen, {area.top, area.right, area.bottom, area.right}, vertical, colour);
  // The corners come last because the four sides each run through the corner cells.
  screen.Put(area.top, area.left, {static_cast<std::uint8_t>(single ? 218 : 201), colour});
  screen.Put(area.top, area.right, {static_cast<std::uint8_t>(single ? 191 : 187), colour});
  screen.Put(area.bottom, area.left, {static_cast<std::uint8_t>(single ? 192 : 200), colour});
  screen.Put(area.bottom, area.right, {static_cast<std::uint8_t>(single ? 217 : 188), colour});
}

void Recolour(platform::TextScreen& screen, Area area, std::uint8_t colour) {
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int column = area.left; column <= area.right; ++column) {
      screen.Put(row, column, platform::Cell{screen.At(row, column).code, colour});
    }
  }
}

void Stars(platform::TextScreen& screen, Area area, int count, std::uint32_t seed,
           std::initializer_list<Area> keepClear) {
  constexpr std::uint8_t kShapes[] = {glyph::kMiddleDot, glyph::kMiddleDot, 249, '+'};
  constexpr std::uint8_t kColours[] = {Colour(1, 0), Colour(8, 0), Colour(9, 0),
                                       Colour(7, 0), Colour(8, 0), Colour(15, 0)};
  std::uint32_t state = seed;
  auto next = [&state](std::uint32_t range) {
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short cycles, so the upper 16 are used. The
    // range must not be 0, which means the area needs at least one row and one column.
    return (state >> 16) % range;
  };
  auto height = static_cast<std::uint32_t>(area.bottom - area.top + 1);
  auto width = static_cast<std::uint32_t>(area.right - area.left + 1);
  for (int star = 0; star < count; ++star) {
    // All four numbers are drawn before the place is tested, so a rejected star uses up as many as
    // a drawn one and the places tried later do not shift.
    int row = area.top + static_cast<int>(next(height));
    int column = area.left + static_cast<int>(next(width));
    // The array size in bytes equals its number of entries because each entry is one byte. The
    // middle dot is listed twice to come up more often.
    std::uint8_t shape = kShapes[next(sizeof kShapes)];
    std::uint8_t colour = kColours[next(sizeof kColours)];
    bool kept = false;
    for (const Area& clear : keepClear) kept = kept || Inside(clear, row, column);
    // A star already drawn is no longer a blank, so two stars never stand side by side. Cells
    // above and below are not looked at, and a rejected star is not tried elsewhere.
    if (!kept && IsOpenSky(screen, row, column - 1) && IsOpenSky(screen, row, column) &&
        IsOpenSky(screen, row, column + 1)) {
      screen.Put(row, column, {shape, colour});
    }
  }
}

void HalfBlocks(platform::TextScreen& screen, int row, int column, const PixelArt& art) {
  std::size_t width = 0;
  for (std::string_view line : art.rows) width = std::max(width, line.size());
  // Each step takes two pixel rows for one text row: five pixel rows drawn at row 4 fill rows 4, 5
  // and 6, the last with upper halves only.
  for (std::size_t y = 0; y < art.rows.size(); y += 2) {
    for (std::size_t x = 0; x < width; ++x) {
      int cellRow = row + static_cast<int>(y / 2);
      int cellColumn = column + static_cast<int>(x);
      platform::Cell old = screen.At(cellRow, cellColumn);
      platform::Cell cell =
          HalfBlockCell(PixelColour(art, y, x), PixelColour(art, y + 1, x), (old.attribute >> 4) & 7, old);
      screen.Put(cellRow, cellColumn, cell);
    }
  }
}

}  // namespace kitgen
