/*
 * Checks the font table, the renderer and the PNG writer, each building on the one before. The
 * font tests use block glyphs whose bit patterns are known, and the rendering tests then use those
 * glyphs to predict palette indexes at given pixels. The last tests write a real file, read it
 * back through libpng as plain RGB, and try a path that cannot be opened.
 */
#include "tools/screenshot/text_render.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>

#include "tools/screenshot/cp437_font.h"
#include "tools/screenshot/screen_png.h"

namespace screenshot {
namespace {

using platform::Cell;

// The pixels of one cell as palette indexes, top scan line first.
std::vector<std::uint8_t> CellPixels(const IndexedImage& image, int row, int column) {
  // Ends up with 128 entries, where pixel (x, y) of the cell is at y * 8 + x.
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      pixels.push_back(image.At((column - 1) * 8 + x, (row - 1) * 16 + y));
    }
  }
  return pixels;
}

std::uint8_t GlyphLine(std::uint8_t code, int line) {
  return kCp437Font[static_cast<std::size_t>(code * kGlyphHeight + line)];
}

TEST(Cp437Font, HoldsTheBlockGlyphsWhereCodePage437HasThem) {
  for (int line = 0; line < 16; ++line) {
    EXPECT_EQ(GlyphLine(0xdb, line), 0xff) << "full block, line " << line;
    EXPECT_EQ(GlyphLine(0x20, line), 0x00) << "blank, line " << line;
    EXPECT_EQ(GlyphLine(0xdd, line), 0xf0) << "left half, line " << line;
    EXPECT_EQ(GlyphLine(0xde, line), 0x0f) << "right half, line " << line;
  }
  // The upper half block 0xdf and the lower half block 0xdc are tested only at their first and
  // last scan lines, so the row where they split is left open.
  EXPECT_EQ(GlyphLine(0xdf, 0), 0xff);
  EXPECT_EQ(GlyphLine(0xdf, 15), 0x00);
  EXPECT_EQ(GlyphLine(0xdc, 0), 0x00);
  EXPECT_EQ(GlyphLine(0xdc, 15), 0xff);
}

TEST(RenderTextScreen, PaintsForegroundAndBackgroundOfEachCell) {
  platform::TextScreen screen;
  screen.Put(1, 1, Cell{0xdb, 0x1c});    // full block, light red on blue
  screen.Put(1, 2, Cell{' ', 0x9f});     // blinking white on blue: background 1, not 9
  screen.Put(25, 80, Cell{0xdd, 0x4e});  // left half block, yellow on red
  IndexedImage image = RenderTextScreen(screen);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  EXPECT_EQ(CellPixels(image, 1, 1), std::vector<std::uint8_t>(128, 12));
  EXPECT_EQ(CellPixels(image, 1, 2), std::vector<std::uint8_t>(128, 1));
  // The last cell covers x 632 to 639 and y 384 to 399. The left half block puts the foreground,
  // 14, at its first column and the background, 4, at its last.
  EXPECT_EQ(image.At(632, 390), 14);
  EXPECT_EQ(image.At(639, 390), 4);
  // A cell never written must come out as colour 0 throughout.
  EXPECT_EQ(CellPixels(image, 2, 1), std::vector<std::uint8_t>(128, 0));
}

TEST(RenderTextScreen, DrawsTheVisibleCursorInTheCellsForeground) {
  platform::TextScreen screen;
  screen.Put(25, 79, Cell{' ', 0x1e});
  screen.SetCursor(platform::HardwareCursor{25, 79, platform::CursorShape::ThinLine, true});
  IndexedImage thin = RenderTextScreen(screen);
  std::vector<std::uint8_t> pixels = CellPixels(thin, 25, 79);
  for (int y = 0; y < 16; ++y) {
    // Attribute 0x1e has foreground 14 and background 1, and the glyph is blank, so 14 can only
    // come from the cursor.
    std::uint8_t expected = (y == 13 || y == 14) ? 14 : 1;
    EXPECT_EQ(pixels[static_cast<std::size_t>(y * 8)], expected) << "scan line " << y;
  }

  screen.SetCursor(platform::HardwareCursor{25, 79, platform::CursorShape::LowerHalf, true});
  EXPECT_EQ(RenderTextScreen(screen).At(79 * 8 - 8, 24 * 16 + 8), 14);

  screen.SetCursor(platform::HardwareCursor{25, 79, platform::CursorShape::ThinLine, false});
  EXPECT_EQ(CellPixels(RenderTextScreen(screen), 25, 79), std::vector<std::uint8_t>(128, 1));
}

TEST(WriteScreenPng, WritesAPictureThatReadsBackInTheTextColours) {
  platform::TextScreen screen;
  screen.Put(3, 5, Cell{0xdb, 0x0b});  // light cyan block
  std::filesystem::path path = std::filesystem::path(QORV_BINARY_DIR) / "screenshot_test_write.png";
  std::string error;
  ASSERT_TRUE(WriteScreenPng(screen, path.string(), error)) << error;

  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&png, path.c_str()), 0) << png.message;
  // Set after the header is read, which fills in the file's own format; libpng then expands the
  // palette to three bytes per pixel. PNG_IMAGE_SIZE depends on this value, so the buffer is sized
  // afterwards.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  ASSERT_NE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr), 0) << png.message;
  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 400u);
  // A pixel inside row 3, column 5: x = 35, y = 39, times three bytes per pixel. Light cyan is 55,
  // ff, ff.
  std::size_t inside = ((2 * 16 + 7) * 640 + 4 * 8 + 3) * 3;
  EXPECT_EQ(rgb[inside], 0x55);
  EXPECT_EQ(rgb[inside + 1], 0xff);
  EXPECT_EQ(rgb[inside + 2], 0xff);
  EXPECT_EQ(rgb[0], 0x00);
  std::filesystem::remove(path);
}

TEST(WriteScreenPng, ReportsAPathThatCannotBeWritten) {
  std::string error;
  // The folder does not exist, so opening the file fails before anything is encoded, and the
  // message must still name the path.
  EXPECT_FALSE(WriteScreenPng(platform::TextScreen{}, "/nonexistent-folder/x.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
}  // namespace screenshot
