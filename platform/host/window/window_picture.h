// What the window draws, worked out without SDL: the DAC's 6-bit colours widened to the 8 bits
// a window shows, the picture in those colours, where a 4:3 picture fits in a window of any
// size (the 320x200 mode filled a 4:3 monitor, so its pixels were taller than wide), the picture
// scaled into that place, and which part of it changed since it was last shown.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/vga/vga.h"

namespace platform::window {

using PictureBytes = std::array<std::uint8_t, kPictureBytes>;
// A pixel value for each of the 256 colours.
using ArgbPalette = std::array<std::uint32_t, 256>;

// Each 6-bit level v as (v << 2) | (v >> 4), so 0 stays black and 63 becomes full 255.
ArgbPalette WidenDac(const std::array<DacColor, 256>& colors);

// Rows firstRow..firstRow+rowCount-1 of the picture as `palette`'s pixels, the first of them at
// the start of `destination`, `pitch` bytes from one row to the next.
void ConvertRows(const PictureBytes& picture, const ArgbPalette& palette, int firstRow, int rowCount,
                 std::span<std::uint8_t> destination, int pitch);

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr Rect kWholePicture{0, 0, kPictureWidth, kPictureHeight};

// The largest 4:3 rectangle centred in a window of that size; black bars fill the rest.
Rect FitFourByThree(int windowWidth, int windowHeight);

// The picture stretched over `target` with SDL's nearest-pixel rule (steps of source/target in
// 16.16 fixed point, starting half a step in), so that a window drawn here in parts shows the
// very pixels SDL's software renderer gave when it scaled the whole picture.
class Scaling {
 public:
  explicit Scaling(Rect target);
  const Rect& target() const { return target_; }
  // The window pixels of the target that show some pixel of `area` of the picture.
  Rect Covering(const Rect& area) const;
  // Draws the window pixels of `part` (inside the target) from the picture, each in its
  // colour's value in `palette`, into 4-byte pixels that start with the window's top left.
  void Draw(const PictureBytes& picture, const ArgbPalette& palette, const Rect& part,
            std::span<std::uint8_t> window, int pitch) const;

 private:
  Rect target_;
  std::vector<std::uint16_t> columns_;  // the picture column at each column of the target
  std::vector<std::uint16_t> rows_;     // the picture row at each row of the target
};

// What the window shows, so that only what changed is drawn again.
class ShownPicture {
 public:
  // The smallest rectangle of the picture holding every pixel whose colour index differs from
  // what was shown (all of it after a change of colours or Forget; empty when none does); the
  // picture and colours are taken as shown from then on.
  Rect Show(const PictureBytes& picture, const ArgbPalette& palette);
  // The window lost what it showed: the next Show draws everything.
  void Forget() { known_ = false; }

 private:
  bool known_ = false;
  PictureBytes picture_{};
  ArgbPalette palette_{};
};

}  // namespace platform::window
