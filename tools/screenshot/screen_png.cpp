#include "tools/screenshot/screen_png.h"

#include <png.h>

#include <array>
#include <cstring>

namespace screenshot {

bool WriteIndexedPng(const IndexedImage& image, const std::string& path, std::string& error) {
  std::array<std::uint8_t, 16 * 3> colormap{};
  for (std::size_t i = 0; i < kTextPalette.size(); ++i) {
    colormap[3 * i] = kTextPalette[i].red;
    colormap[3 * i + 1] = kTextPalette[i].green;
    colormap[3 * i + 2] = kTextPalette[i].blue;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = static_cast<png_uint_32>(kTextPalette.size());
  if (png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, colormap.data()) == 0) {
    error = path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

bool WriteScreenPng(const platform::TextScreen& screen, const std::string& path, std::string& error) {
  return WriteIndexedPng(RenderTextScreen(screen), path, error);
}

}  // namespace screenshot
