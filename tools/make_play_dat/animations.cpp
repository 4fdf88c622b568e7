/*
 * Draws each animation as a list of complete images, pixels and palette together. The plasma's
 * pixels are computed once and move only through palette rotation, while bars and letters are
 * drawn anew for each frame. In the intro the palette is shared out by fixed ranges: letters 1-15,
 * shadow 16, bars 17-23 and 24-30, plasma 32-255. A drawing routine and its colour routine must
 * agree on these ranges, or one element would recolour another.
 */
#include "tools/make_play_dat/animations.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "tools/make_play_dat/shapes.h"

namespace make_play_dat {
namespace {

using fliwriter::Color;
using fliwriter::Image;
using fliwriter::kHeight;
using fliwriter::kWidth;
using fliwriter::Palette;

constexpr int kIntroFrames = 150;
constexpr int kFadeFrames = 30;
constexpr int kPlasmaFirst = 32;
constexpr int kPlasmaColors = 224;
constexpr std::uint8_t kShadow = 16;
constexpr int kBarFirst[2] = {17, 24};
constexpr int kBarHalf = 6;

// Palette components run from 0 to 63, so sums that overshoot are clamped, not wrapped.
std::uint8_t Level(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 63)); }

// One turn of colours across the plasma's 224 entries, so cycling them has no seam.
Color PlasmaGradient(int entry) {
  const int phase = entry * 256 / kPlasmaColors;
  return {Level((Sine(phase) + 1024) * 40 / 2048 + 4), Level((Sine(phase * 2 + 85) + 1024) * 22 / 2048 + 2),
          Level((Sine(phase + 170) + 1024) * 46 / 2048 + 12)};
}

Color Scaled(Color color, int numerator, int denominator) {
  return {Level(color.red * numerator / denominator), Level(color.green * numerator / denominator),
          Level(color.blue * numerator / denominator)};
}

Color TowardWhite(Color color, int amount, int of) {
  return {Level(color.red + (63 - color.red) * amount / of),
          Level(color.green + (63 - color.green) * amount / of),
          Level(color.blue + (63 - color.blue) * amount / of)};
}

// Rotation shifts which gradient colour an entry shows, wrapping at 224. A fade of 0 gives black
// and kFadeFrames gives full colour.
void SetPlasmaColors(Palette& palette, int rotation, int fade) {
  for (int i = 0; i < kPlasmaColors; ++i) {
    palette[kPlasmaFirst + i] = Scaled(PlasmaGradient((i + rotation) % kPlasmaColors), fade, kFadeFrames);
  }
}

// The letters' gold, top to bottom in entries 1..15, with a white shine passing over them.
void SetLetterColors(Palette& palette, int frame) {
  // Before frame 96 the shine sits at -100, too far away to tint an entry. After that it runs from
  // -4 to 19 in 27 frames, starting and ending clear of entries 1-15, so the jump back is not
  // seen. Frames 96-149 hold exactly two passes.
  const int shine = frame < 96 ? -100 : ((frame - 96) % 27) * 24 / 27 - 4;
  for (int entry = 1; entry <= 15; ++entry) {
    const Color gold{Level(63 - entry), Level(56 - entry * 3), Level(20 - entry)};
    palette[entry] = TowardWhite(gold, std::max(0, 4 - std::abs(entry - shine)), 4);
  }
  palette[kShadow] = {4, 3, 10};
}

void SetBarColors(Palette& palette, int fade) {
  for (int level = 0; level <= kBarHalf; ++level) {
    palette[kBarFirst[0] + level] =
        Scaled({Level(10 + level * 4), Level(30 + level * 5), 63}, fade, kFadeFrames);
    palette[kBarFirst[1] + level] =
        Scaled({63, Level(12 + level * 7), Level(30 + level * 4)}, fade, kFadeFrames);
  }
}

using Field = std::array<std::uint8_t, fliwriter::kPixels>;

Field PlasmaField(int firstColor, int colors) {
  Field field{};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Scaling by colors - 1 keeps the top value in range: a PlasmaAt of 255 gives 32 + 223 =
      // 255, the last palette entry.
      field[y * kWidth + x] = static_cast<std::uint8_t>(firstColor + PlasmaAt(x, y) * (colors - 1) / 255);
    }
  }
  return field;
}

void DrawBars(Image& image, int frame) {
  for (int bar = 0; bar < 2; ++bar) {
    // Rows are not clipped below, so the swing must stay inside the picture: with Sine within 1024
    // either way the centre runs from 22 to 178, and the bar from 16 to 184.
    const int centre = 100 + 78 * Sine(frame * 4 + bar * 100) / 1024;
    for (int d = -kBarHalf; d <= kBarHalf; ++d) {
      const int y = centre + d;
      const auto color = static_cast<std::uint8_t>(kBarFirst[bar] + kBarHalf - std::abs(d));
      std::fill_n(image.pixels.begin() + y * kWidth, kWidth, color);
    }
  }
}

struct PlacedLetter {
  Letter letter;
  int left;
};

constexpr PlacedLetter kLetters[] = {{Letter::Q, 14}, {Letter::O, 94}, {Letter::R, 174}, {Letter::V, 234}};
constexpr int kLetterTop = 56;

// Each letter falls from above the picture, lands at frame 20 of its drop and bounces once.
int LetterTop(int index, int frame) {
  // Drops start 14 frames apart. At t = 0 the top is -90, at t = 10 it is -54 and at t = 20 it is
  // 56; the bounce then lifts it by up to 12 pixels. The last letter starts at frame 66 and is at
  // rest before the shine begins.
  const int t = frame - (24 + 14 * index);
  if (t < 0) return -200;
  if (t <= 20) return -90 + (kLetterTop + 90) * t * t / 400;
  if (t <= 28) return kLetterTop - 12 * Sine((t - 20) * 16) / 1024;
  return kLetterTop;
}

void Stamp(Image& image, Letter letter, int left, int top, bool shadow) {
  for (int y = 0; y < kLetterHeight; ++y) {
    for (int x = 0; x < LetterWidth(letter); ++x) {
      const int px = left + x, py = top + y;
      // Clipping is needed because falling letters start above the picture, where a negative row
      // would index outside the pixels.
      if (px < 0 || px >= kWidth || py < 0 || py >= kHeight || !LetterCovers(letter, x, y)) continue;
      image.pixels[py * kWidth + px] =
          shadow ? kShadow : static_cast<std::uint8_t>(1 + y * 15 / kLetterHeight);
    }
  }
}

void DrawLetters(Image& image, int frame) {
  // All shadows go down before any letter, so no shadow darkens a neighbouring letter's face.
  for (bool shadow : {true, false}) {
    for (int i = 0; i < 4; ++i) {
      const int top = LetterTop(i, frame);
      Stamp(image, kLetters[i].letter, kLetters[i].left + (shadow ? 4 : 0), top + (shadow ? 5 : 0), shadow);
    }
  }
}

Image IntroFrame(const Field& plasma, int frame) {
  Image image;
  image.pixels = plasma;
  const int fade = std::min(frame, kFadeFrames);
  SetPlasmaColors(image.palette, frame * 2, fade);
  SetLetterColors(image.palette, frame);
  SetBarColors(image.palette, fade);
  // Later drawing overwrites earlier: bars cover the plasma, and letters pass in front of both.
  DrawBars(image, frame);
  DrawLetters(image, frame);
  return image;
}

}  // namespace

Animation Intro() {
  const Field plasma = PlasmaField(kPlasmaFirst, kPlasmaColors);
  Animation intro{"play.dat", 3, {}};
  for (int frame = 0; frame < kIntroFrames; ++frame) intro.frames.push_back(IntroFrame(plasma, frame));
  return intro;
}

// 112 frames turning the colours by 2 entries each: frame 113 would be frame 1 again.
Animation PlasmaLoop() {
  Image image;
  image.pixels = PlasmaField(kPlasmaFirst, kPlasmaColors);
  Animation loop{"plasma.fli", 2, {}};
  for (int frame = 0; frame < kPlasmaColors / 2; ++frame) {
    SetPlasmaColors(image.palette, frame * 2, kFadeFrames);
    // push_back stores a copy, so the same image can be recoloured for the next frame.
    loop.frames.push_back(image);
  }
  return loop;
}

// Five bars swinging on a dark sky, one swing in 64 frames.
Animation BarsLoop() {
  constexpr int kFrames = 64;
  Animation loop{"bars.fli", 2, {}};
  for (int frame = 0; frame < kFrames; ++frame) {
    Image image;
    for (int y = 0; y < kHeight; ++y) {
      std::fill_n(image.pixels.begin() + y * kWidth, kWidth, static_cast<std::uint8_t>(32 + y / 8));
      // Eight rows share an entry, and the last row of each band sets its final colour.
      image.palette[32 + y / 8] = {0, Level(y / 20), Level(8 + y / 8)};
    }
    for (int bar = 0; bar < 5; ++bar) {
      const int centre = 100 + 80 * Sine(frame * 256 / kFrames + bar * 24) / 1024;
      for (int d = -kBarHalf; d <= kBarHalf; ++d) {
        const int y = centre + d;
        // Each bar owns 8 entries from 100 up and uses 7, the brightest at its centre row; the
        // sky's entries stay below 100.
        const auto color = static_cast<std::uint8_t>(100 + bar * 8 + kBarHalf - std::abs(d));
        std::fill_n(image.pixels.begin() + y * kWidth, kWidth, color);
      }
      for (int level = 0; level <= kBarHalf; ++level) {
        const int glow = 20 + level * 7;
        // The bits of bar + 1 choose red, green and blue: bar 2 gives 3, red and green. Bar 4
        // gives 5, red and blue, with its blue doubled and clamped at 63.
        image.palette[100 + bar * 8 + level] = {Level(glow * ((bar + 1) & 1)),
                                                Level(glow * ((bar + 1) >> 1 & 1)),
                                                Level(glow * ((bar + 1) >> 2 & 1) + (bar == 4 ? glow : 0))};
      }
    }
    loop.frames.push_back(image);
  }
  return loop;
}

}  // namespace make_play_dat
