#include "platform/host/window/window_picture.h"

#include <cstring>

namespace platform::window {
namespace {

std::uint32_t Widen(std::uint8_t level) {
  const auto six = static_cast<std::uint32_t>(level & 0x3F);
  return (six << 2) | (six >> 4);
}

}  // namespace

ArgbPalette WidenDac(const std::array<DacColor, 256>& colors) {
  ArgbPalette palette{};
  for (std::size_t i = 0; i < colors.size(); ++i) {
    palette[i] =
        0xFF000000u | Widen(colors[i].red) << 16 | Widen(colors[i].green) << 8 | Widen(colors[i].blue);
  }
  return palette;
}

void ConvertPicture(const std::array<std::uint8_t, kPictureBytes>& picture, const ArgbPalette& palette,
                    std::span<std::uint8_t> destination, int pitch) {
  std::array<std::uint32_t, kPictureWidth> row{};
  for (int y = 0; y < kPictureHeight; ++y) {
    const std::uint8_t* source = picture.data() + y * kPictureWidth;
    for (int x = 0; x < kPictureWidth; ++x) row[x] = palette[source[x]];
    std::memcpy(destination.data() + static_cast<std::size_t>(y) * pitch, row.data(), sizeof row);
  }
}

Rect FitFourByThree(int windowWidth, int windowHeight) {
  if (windowWidth * 3 > windowHeight * 4) {
    const int width = windowHeight * 4 / 3;
    return {(windowWidth - width) / 2, 0, width, windowHeight};
  }
  const int height = windowWidth * 3 / 4;
  return {0, (windowHeight - height) / 2, windowWidth, height};
}

}  // namespace platform::window
