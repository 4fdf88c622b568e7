/*
 * Writes a picture of palette indexes as a colour-mapped PNG through libpng's simplified
 * interface. A text screen is first rendered to such a picture, then the palette is flattened into
 * a colour map and the file is written through a stdio stream opened here. Failures to open,
 * encode, flush or close all end up as text in `error`.
 */
#include "tools/screenshot/screen_png.h"

#include <png.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace screenshot {
namespace {

// A picture left half written is removed, but only a regular file: the library's own writer
// removes whatever the name is, and as root that took /dev/full with it.
void RemovePartial(const std::string& path) {
  struct stat facts {};
  // lstat does not follow a symbolic link, so a link given as the path is left in place too.
  if (lstat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode)) std::remove(path.c_str());
}

bool WriteToFile(png_image& png, const std::string& path, const IndexedImage& image,
                 const std::uint8_t* colormap, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = png_image_write_to_stdio(&png, file, 0, image.pixels.data(), 0, colormap) != 0;
  // Buffered data may reach the disk only now, so a full disk can first show up here rather than
  // in the PNG call.
  const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
  // Saved before fclose, which may change errno.
  const int flushError = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && flushed && closed) return true;
  error = path + ": " + (written ? std::strerror(flushed ? errno : flushError) : png.message);
  RemovePartial(path);
  return false;
}

}  // namespace

bool WriteIndexedPng(const IndexedImage& image, const std::string& path, std::string& error) {
  // Three bytes per colour, in palette order: colour 14 fills bytes 42 to 44 with ff, ff, 55.
  std::array<std::uint8_t, 16 * 3> colormap{};
  for (std::size_t i = 0; i < kTextPalette.size(); ++i) {
    colormap[3 * i] = kTextPalette[i].red;
    colormap[3 * i + 1] = kTextPalette[i].green;
    colormap[3 * i + 2] = kTextPalette[i].blue;
  }
  png_image png;
  // libpng requires the structure to be zeroed and its version set before use.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = static_cast<png_uint_32>(kTextPalette.size());
  const bool written = WriteToFile(png, path, image, colormap.data(), error);
  // Comes after WriteToFile, which has already copied png.message into `error` if encoding failed.
  png_image_free(&png);
  return written;
}

bool WriteScreenPng(const platform::TextScreen& screen, const std::string& path, std::string& error) {
  return WriteIndexedPng(RenderTextScreen(screen), path, error);
}

}  // namespace screenshot
