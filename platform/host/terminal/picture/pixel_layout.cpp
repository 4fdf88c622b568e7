/*
 * Fits a 4:3 picture into an area of pixels and scales the 320x200 indices to that size.
 * ScalePicture keeps its source tables and buffer in the ScaledPicture, so repeated frames of one
 * size only copy pixels.
 */
#include "platform/host/terminal/picture/pixel_layout.h"

#include <algorithm>

namespace platform::terminal::picture {
namespace {

// Each target pixel takes the source pixel under its centre.
void SourceSteps(int source, int target, std::vector<int>& steps) {
  steps.resize(static_cast<std::size_t>(target));
  for (int i = 0; i < target; ++i) steps[static_cast<std::size_t>(i)] = (2 * i + 1) * source / (2 * target);
}

}  // namespace

PixelSize FitPixels(PixelSize area) {
  if (area.width <= 0 || area.height <= 0) return {};
  // 1000x600 is bound by its height and gives 800x600; 600x600 is bound by its width and gives
  // 600x450.
  const bool heightBound = area.width * 3 >= area.height * 4;
  const PixelSize fit =
      heightBound ? PixelSize{area.height * 4 / 3, area.height} : PixelSize{area.width, area.width * 3 / 4};
  if (fit.width > kMaxPixelPicture.width) return kMaxPixelPicture;
  // A very narrow area can round to no height, as 1x5 gives 1x0, and counts as empty.
  return fit.height > 0 ? fit : PixelSize{};
}

void ScalePicture(const std::array<std::uint8_t, kPictureBytes>& picture, PixelSize size,
                  ScaledPicture& out) {
  if (out.size != size || out.sourceColumns.size() != static_cast<std::size_t>(size.width)) {
    out.size = size;
    SourceSteps(kPictureWidth, size.width, out.sourceColumns);
    SourceSteps(kPictureHeight, size.height, out.sourceRows);
    out.pixels.assign(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), 0);
  }
  std::uint8_t* target = out.pixels.data();
  for (int y = 0; y < size.height; ++y) {
    const std::uint8_t* source = picture.data() + out.sourceRows[static_cast<std::size_t>(y)] * kPictureWidth;
    // Rows that take the same source row are copies of the one before.
    if (y > 0 &&
        out.sourceRows[static_cast<std::size_t>(y)] == out.sourceRows[static_cast<std::size_t>(y - 1)]) {
      // The row above is already written. At 400 rows, target rows 0 and 1 both take source row 0.
      std::copy_n(target - size.width, size.width, target);
    } else {
      for (int x = 0; x < size.width; ++x) target[x] = source[out.sourceColumns[static_cast<std::size_t>(x)]];
    }
    target += size.width;
  }
}

}  // namespace platform::terminal::picture
