/*
 * Checks the drawing arithmetic without opening a window: colour widening, row conversion, the 4:3
 * fit, the box around changes and the scaling. Most expected values are worked out by hand. The
 * scaling is instead held against SDL's own software renderer, pixel by pixel, over windows larger
 * and smaller than the picture. RenderedBySdl makes that reference, while Noise and Spread supply
 * a picture and a palette in which a misplaced pixel stands out.
 */
#include "platform/host/window/window_picture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace platform::window {
namespace {

TEST(WidenDac, SixBitLevelsFillTheEightBitRange) {
  std::array<DacColor, 256> colors{};
  colors[1] = {63, 0, 32};
  colors[2] = {21, 42, 1};
  const ArgbPalette palette = WidenDac(colors);
  EXPECT_EQ(palette[0], 0xFF000000u);
  EXPECT_EQ(palette[1], 0xFFFF0082u);  // 63 -> 255, 32 -> 130
  EXPECT_EQ(palette[2], 0xFF55AA04u);  // 21 -> 85, 42 -> 170, 1 -> 4
}

TEST(ConvertRows, RowsLandAtThePitch) {
  PictureBytes picture{};
  picture[kPictureWidth * 5] = 1;  // row 5, column 0
  picture[kPictureWidth * 6 - 1] = 2;
  picture[kPictureWidth * 6] = 3;  // row 6, column 0
  ArgbPalette palette{};
  palette[1] = 0x11, palette[2] = 0x22, palette[3] = 0x33;
  // The extra 64 bytes stand for a surface whose rows are longer than their pixels.
  const int pitch = kPictureWidth * 4 + 64;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(pitch) * 2, 0xEE);
  ConvertRows(picture, palette, 5, 2, out, pitch);
  // Reads the first byte of a pixel, which on a little-endian machine is the lowest one; the
  // palette values above fit in it.
  auto at = [&](int x, int y) { return out[static_cast<std::size_t>(y) * pitch + 4 * x]; };
  EXPECT_EQ(at(0, 0), 0x11);
  EXPECT_EQ(at(kPictureWidth - 1, 0), 0x22);
  EXPECT_EQ(at(0, 1), 0x33);
  EXPECT_EQ(out[kPictureWidth * 4], 0xEE);  // the padding behind a row is left alone
}

TEST(FitFourByThree, LargestCentredFourByThree) {
  struct Case {
    int width, height;
    Rect fit;
  };
  // At 321x240, 963 > 960 makes the picture 320 wide, and half of the one spare column rounds to
  // 0, so the bar is on the right. At 1x1 the height 3 / 4 rounds to 0 and the rectangle is empty.
  for (const Case& c :
       {Case{640, 480, {0, 0, 640, 480}}, Case{800, 480, {80, 0, 640, 480}},
        Case{640, 600, {0, 60, 640, 480}}, Case{321, 240, {0, 0, 320, 240}}, Case{1, 1, {0, 0, 1, 0}}}) {
    EXPECT_EQ(FitFourByThree(c.width, c.height), c.fit) << c.width << "x" << c.height;
  }
}

TEST(ShownPicture, ReportsTheBoxAroundWhatChanged) {
  PictureBytes picture{};
  ArgbPalette palette{};
  ShownPicture shown;
  EXPECT_EQ(shown.Show(picture, palette), kWholePicture) << "nothing shown yet";
  EXPECT_TRUE(shown.Show(picture, palette).empty());
  picture[3 * kPictureWidth + 10] = 1;
  picture[9 * kPictureWidth + 4] = 1;
  picture[7 * kPictureWidth + 30] = 1;
  // The changed pixels are (10,3), (4,9) and (30,7): columns 4..30 make a width of 27 and rows
  // 3..9 a height of 7.
  EXPECT_EQ(shown.Show(picture, palette), (Rect{4, 3, 27, 7}));
  picture[kPictureBytes - 1] = 2;
  // The three earlier changes were taken as shown by the last call, so the box holds the new pixel
  // alone.
  EXPECT_EQ(shown.Show(picture, palette), (Rect{kPictureWidth - 1, kPictureHeight - 1, 1, 1}));
  // No pixel has index 9, yet the whole picture is due: palettes are compared as a whole, not by
  // the colours in use.
  palette[9] = 1;
  EXPECT_EQ(shown.Show(picture, palette), kWholePicture) << "new colours";
  shown.Forget();
  EXPECT_EQ(shown.Show(picture, palette), kWholePicture);
}

// SDL's software renderer drawing the whole picture into a window-sized image, as the window was
// drawn before it was drawn in parts: the reference for every pixel.
std::vector<std::uint32_t> RenderedBySdl(const PictureBytes& picture, const ArgbPalette& palette, int width,
                                         int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  // The surface borrows the vector's memory, so SDL draws straight into what is returned, and
  // freeing the surface leaves the pixels alone.
  const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGB888),
      SDL_FreeSurface);
  // SDL reads this hint when a texture is created, so it has to be set before SDL_CreateTexture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           kPictureWidth, kPictureHeight);
  std::vector<std::uint8_t> argb(kPictureBytes * 4);
  ConvertRows(picture, palette, 0, kPictureHeight, argb, kPictureWidth * 4);
  SDL_UpdateTexture(texture, nullptr, argb.data(), kPictureWidth * 4);
  const Rect fit = FitFourByThree(width, height);
  const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &target);
  // The renderer may hold drawing commands back; presenting carries them out before the pixels are
  // read.
  SDL_RenderPresent(renderer);
  // The texture goes first, since destroying the renderer would free it too.
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  return pixels;
}

// A picture with no two neighbours alike, so that any pixel taken from the wrong place shows.
PictureBytes Noise(unsigned seed) {
  // Unsigned arithmetic wraps on overflow, so a seed gives the same picture on every run.
  PictureBytes picture{};
  for (std::uint8_t& pixel : picture)
    pixel = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  return picture;
}

ArgbPalette Spread() {
  // The factor is odd, so the 256 products differ in their low 24 bits. At 254 and 255 they run
  // over into the top byte, where the bits are set already.
  ArgbPalette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010307u);
  return palette;
}

// Draws one picture whole, then brings in three changes one at a time, drawing just the part
// Covering names, and expects the result SDL gives for the final picture drawn at once.
TEST(Scaling, DrawnInPartsTheWindowMatchesSdlsWholeScaledPicture) {
  const ArgbPalette palette = Spread();
  const ArgbPalette opaque = [&] {
    ArgbPalette rgb = palette;
    for (std::uint32_t& pixel : rgb) pixel &= 0x00FFFFFF;  // what the window's RGB888 pixels hold
    return rgb;
  }();
  const PictureBytes before = Noise(1);
  // A glyph's cell, one pixel in a corner, and a block across the middle.
  PictureBytes after = before;
  for (int y = 8; y < 16; ++y) {
    for (int x = 24; x < 32; ++x) after[y * kPictureWidth + x] ^= 0x5A;
  }
  after[kPictureBytes - 1] ^= 1;
  for (int y = 90; y < 130; ++y) {
    for (int x = 100; x < 220; ++x) after[y * kPictureWidth + x] ^= 0xA5;
  }
  // The sizes cover whole and uneven enlargement, one window pixel per picture column, bars at the
  // sides, and shrinking, where some picture pixels are not shown at all.
  for (auto [width, height] : {std::pair{640, 480},
                               {320, 200},
                               {800, 480},
                               {641, 481},
                               {1000, 751},
                               {333, 250},
                               {1920, 1080},
                               {200, 150},
                               {7, 5}}) {
    // Zero is black in these pixels, the same as the bars SDL clears, so the bars compare equal
    // without being drawn.
    std::vector<std::uint32_t> window(static_cast<std::size_t>(width) * height, 0);
    const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(window.data()), window.size() * 4);
    const Scaling scaling(FitFourByThree(width, height));
    scaling.Draw(before, opaque, scaling.target(), bytes, width * 4);
    ASSERT_EQ(window, RenderedBySdl(before, palette, width, height)) << width << "x" << height << " whole";
    ShownPicture shown;
    // Makes the old picture the one on show, so that the calls below report changes against it.
    shown.Show(before, palette);
    PictureBytes next = before;
    for (int part = 0; part < 3; ++part) {
      // Each change is drawn alone: the glyph first, then the corner, then the block.
      const int starts[] = {8 * kPictureWidth, kPictureBytes - 1, 90 * kPictureWidth};
      const int ends[] = {16 * kPictureWidth, kPictureBytes, 130 * kPictureWidth};
      // Whole rows are copied for the glyph and the block; outside the changed columns both
      // pictures agree, so the box stays tight.
      std::copy(after.begin() + starts[part], after.begin() + ends[part], next.begin() + starts[part]);
      const Rect changed = shown.Show(next, palette);
      // At 7x5 the last column taken is 293, so the corner pixel at 319 has no window pixel:
      // Covering is empty and Draw does nothing.
      scaling.Draw(next, opaque, scaling.Covering(changed), bytes, width * 4);
    }
    EXPECT_EQ(window, RenderedBySdl(after, palette, width, height)) << width << "x" << height << " in parts";
  }
}

TEST(Scaling, PartsOutsideTheTargetOrTheWindowAreNotDrawn) {
  const Scaling scaling({10, 0, 40, 30});
  std::vector<std::uint8_t> window(60 * 30 * 4, 0xEE);
  const ArgbPalette palette = Spread();
  // The part starts at x 0, but the target begins at 10, so even the columns that do lie in the
  // target stay untouched.
  scaling.Draw(Noise(2), palette, {0, 0, 20, 10}, window, 60 * 4);                 // into the bar
  // The part needs 29 * 240 + 50 * 4 = 7160 bytes and the span has 100.
  scaling.Draw(Noise(2), palette, {10, 0, 40, 30}, {window.data(), 100}, 60 * 4);  // past the image
  EXPECT_EQ(window, std::vector<std::uint8_t>(60 * 30 * 4, 0xEE));
  EXPECT_TRUE(scaling.Covering({}).empty());
}

}  // namespace
}  // namespace platform::window
