/*
 * Renders a text screen into a 640x400 picture of palette indexes. Every cell is painted first
 * from its font glyph and attribute, and the cursor is then laid over the finished cells, so that
 * order must stay. Screen positions count from 1 and pixels from 0, which is why 1 is subtracted
 * before scaling by the glyph size.
 */
#include "tools/screenshot/text_render.h"

#include "tools/screenshot/cp437_font.h"

namespace screenshot {
namespace {

// Scan lines of the two cursor shapes the BIOS set: the thin line near the bottom of the
// cell, and the lower half used for overwrite mode.
struct ScanLines {
  int first;
  int last;
};

// Both ends are inclusive: the thin line covers two scan lines, the lower half eight.
ScanLines CursorLines(platform::CursorShape shape) {
  return shape == platform::CursorShape::ThinLine ? ScanLines{13, 14} : ScanLines{8, 15};
}

void DrawCell(IndexedImage& image, int row, int column, platform::Cell cell) {
  auto foreground = static_cast<std::uint8_t>(cell.attribute & 0x0f);
  // The mask drops bit 7, so attribute 0x9f gives background 1 and foreground 15.
  auto background = static_cast<std::uint8_t>((cell.attribute >> 4) & 0x07);
  // Row 25, column 80 starts at left 632 and top 384.
  int left = (column - 1) * kGlyphWidth;
  int top = (row - 1) * kGlyphHeight;
  for (int line = 0; line < kGlyphHeight; ++line) {
    // Glyphs lie one after another, 16 bytes each: code 0xdb starts at byte 219 * 16 = 3504.
    std::uint8_t bits = kCp437Font[static_cast<std::size_t>(cell.code * kGlyphHeight + line)];
    std::uint8_t* out = &image.pixels[static_cast<std::size_t>((top + line) * image.width + left)];
    for (int x = 0; x < kGlyphWidth; ++x) {
      out[x] = (bits & (0x80 >> x)) ? foreground : background;
    }
  }
}

void DrawCursor(IndexedImage& image, const platform::TextScreen& screen) {
  const platform::HardwareCursor& cursor = screen.cursor();
  // A cursor outside the screen is not drawn; without this test the pixel index could run past the
  // picture.
  if (!cursor.visible || cursor.row < 1 || cursor.row > platform::kTextRows || cursor.column < 1 ||
      cursor.column > platform::kTextColumns) {
    return;
  }
  auto colour = static_cast<std::uint8_t>(screen.At(cursor.row, cursor.column).attribute & 0x0f);
  ScanLines lines = CursorLines(cursor.shape);
  int left = (cursor.column - 1) * kGlyphWidth;
  int top = (cursor.row - 1) * kGlyphHeight;
  for (int line = lines.first; line <= lines.last; ++line) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      image.pixels[static_cast<std::size_t>((top + line) * image.width + left + x)] = colour;
    }
  }
}

}  // namespace

// The index is the colour number from the attribute: bit 0 adds blue, bit 1 green, bit 2 red and
// bit 3 brightens all three. Entry 6 breaks the pattern with half the green, giving brown instead
// of dark yellow.
const std::array<Rgb, 16> kTextPalette = {{
    // clang-format off
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xaa}, {0x00, 0xaa, 0x00}, {0x00, 0xaa, 0xaa},
    {0xaa, 0x00, 0x00}, {0xaa, 0x00, 0xaa}, {0xaa, 0x55, 0x00}, {0xaa, 0xaa, 0xaa},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xff}, {0x55, 0xff, 0x55}, {0x55, 0xff, 0xff},
    {0xff, 0x55, 0x55}, {0xff, 0x55, 0xff}, {0xff, 0xff, 0x55}, {0xff, 0xff, 0xff},
    // clang-format on
}};

IndexedImage RenderTextScreen(const platform::TextScreen& screen) {
  IndexedImage image;
  image.width = kImageWidth;
  image.height = kImageHeight;
  image.pixels.assign(static_cast<std::size_t>(kImageWidth * kImageHeight), 0);
  for (int row = 1; row <= platform::kTextRows; ++row) {
    for (int column = 1; column <= platform::kTextColumns; ++column) {
      DrawCell(image, row, column, screen.At(row, column));
    }
  }
  DrawCursor(image, screen);
  return image;
}

}  // namespace screenshot
