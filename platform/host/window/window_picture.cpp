/*
 * Turns a picture of colour indexes into 32-bit window pixels and finds how little of it must be
 * drawn again. Show compares a picture with the last one and returns the changed rectangle in
 * picture pixels; Covering turns such a rectangle into window pixels, and Draw fills them. Both
 * use the same two lookup tables, built once from the target, so a part drawn alone matches the
 * whole. ConvertRows is the unscaled route.
 */
#include "platform/host/window/window_picture.h"

#include <algorithm>
#include <cstring>

namespace platform::window {
namespace {

// The source pixel at each of `target` pixels: SDL's stretch steps by source/target in 16.16
// fixed point and takes the pixel under the middle of each step.
std::vector<std::uint16_t> NearestSteps(int source, int target) {
  std::vector<std::uint16_t> at(static_cast<std::size_t>(std::max(target, 0)));
  if (at.empty()) return at;
  // Stretching 320 to 640 gives a step of 32768 (half a pixel) and a start of 16384, so the
  // entries run 0, 0, 1, 1 and on to 319. Entries never decrease, which Run's binary searches
  // need.
  const int step = (source << 16) / target;
  int position = step / 2;
  for (std::uint16_t& pixel : at) {
    pixel = static_cast<std::uint16_t>(position >> 16);
    position += step;
  }
  return at;
}

// The run of `at` that falls in first..first+count-1, as its start and length.
std::pair<int, int> Run(const std::vector<std::uint16_t>& at, int first, int count) {
  // With 320 stretched to 640, first 10 and count 2 give start 20 and length 4. When the picture
  // is shrunk, a source pixel may be skipped; the length is then 0.
  const auto begin = std::lower_bound(at.begin(), at.end(), first);
  const auto end = std::lower_bound(begin, at.end(), first + count);
  return {static_cast<int>(begin - at.begin()), static_cast<int>(end - begin)};
}

Rect Differences(const PictureBytes& before, const PictureBytes& after) {
  int left = kPictureWidth, right = -1, top = -1, bottom = -1;
  for (int y = 0; y < kPictureHeight; ++y) {
    const std::uint8_t* was = before.data() + y * kPictureWidth;
    const std::uint8_t* is = after.data() + y * kPictureWidth;
    if (std::memcmp(was, is, kPictureWidth) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    // The rows are known to differ here, so both scans stop at a differing pixel without a bounds
    // check.
    int first = 0, last = kPictureWidth - 1;
    while (was[first] == is[first]) ++first;
    while (was[last] == is[last]) --last;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

ArgbPalette WidenDac(const std::array<DacColor, 256>& colors) {
  ArgbPalette palette{};
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const std::uint32_t red = WidenDacLevel(colors[i].red);
    const std::uint32_t green = WidenDacLevel(colors[i].green);
    const std::uint32_t blue = WidenDacLevel(colors[i].blue);
    palette[i] = 0xFF000000u | red << 16 | green << 8 | blue;
  }
  return palette;
}

void ConvertRows(const PictureBytes& picture, const ArgbPalette& palette, int firstRow, int rowCount,
                 std::span<std::uint8_t> destination, int pitch) {
  std::array<std::uint32_t, kPictureWidth> row{};
  for (int y = 0; y < rowCount; ++y) {
    const std::uint8_t* source = picture.data() + (firstRow + y) * kPictureWidth;
    for (int x = 0; x < kPictureWidth; ++x) row[x] = palette[source[x]];
    std::memcpy(destination.data() + static_cast<std::size_t>(y) * pitch, row.data(), sizeof row);
  }
}

Rect FitFourByThree(int windowWidth, int windowHeight) {
  // Cross-multiplying compares the shapes without rounding: 1000x600 gives 3000 > 2400, so the
  // height decides, the width is 800 and each side bar is 100 wide.
  if (windowWidth * 3 > windowHeight * 4) {
    const int width = windowHeight * 4 / 3;
    return {(windowWidth - width) / 2, 0, width, windowHeight};
  }
  const int height = windowWidth * 3 / 4;
  return {0, (windowHeight - height) / 2, windowWidth, height};
}

Scaling::Scaling(Rect target)
    : target_(target),
      columns_(NearestSteps(kPictureWidth, target.width)),
      rows_(NearestSteps(kPictureHeight, target.height)) {}

Rect Scaling::Covering(const Rect& area) const {
  const auto [column, width] = Run(columns_, area.x, area.width);
  const auto [row, height] = Run(rows_, area.y, area.height);
  return {target_.x + column, target_.y + row, width, height};
}

void Scaling::Draw(const PictureBytes& picture, const ArgbPalette& palette, const Rect& part,
                   std::span<std::uint8_t> window, int pitch) const {
  const bool inside = part.x >= target_.x && part.y >= target_.y &&
                      part.x + part.width <= target_.x + target_.width &&
                      part.y + part.height <= target_.y + target_.height;
  // The last row needs room only up to the part's right edge, not a full pitch. A part that fails
  // any test draws nothing.
  if (part.empty() || !inside ||
      static_cast<std::size_t>(part.y + part.height - 1) * pitch + (part.x + part.width) * 4 >
          window.size()) {
    return;
  }
  const std::uint16_t* columns = columns_.data() + (part.x - target_.x);
  const auto rowBytes = static_cast<std::size_t>(part.width) * 4;
  int drawnRow = -1;
  for (int y = part.y; y < part.y + part.height; ++y) {
    std::uint8_t* out = window.data() + static_cast<std::size_t>(y) * pitch + part.x * 4;
    const int row = rows_[y - target_.y];
    if (row == drawnRow) {  // a picture row taller than one window row
      // The row above was finished in this same call: drawnRow starts at -1, so the part's first
      // row is always looked up.
      std::memcpy(out, out - pitch, rowBytes);
      continue;
    }
    drawnRow = row;
    const std::uint8_t* source = picture.data() + row * kPictureWidth;
    for (int x = 0; x < part.width; ++x) {
      const std::uint32_t pixel = palette[source[columns[x]]];
      std::memcpy(out + 4 * x, &pixel, sizeof pixel);
    }
  }
}

Rect ShownPicture::Show(const PictureBytes& picture, const ArgbPalette& palette) {
  // A new palette can recolour pixels whose indexes stayed the same, and comparing indexes would
  // miss them.
  const Rect changed = known_ && palette == palette_ ? Differences(picture_, picture) : kWholePicture;
  known_ = true;
  palette_ = palette;
  if (!changed.empty()) picture_ = picture;
  return changed;
}

}  // namespace platform::window
