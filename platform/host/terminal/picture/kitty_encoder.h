// A picture of DAC indexes in the kitty graphics protocol: 24-bit RGB, zlib-compressed, in
// base64 chunks of at most 4096 bytes, sent under one image id so that each frame replaces the
// last in place, drawn at the cursor without moving it, and never answered (q=2).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vga/vga.h"

namespace platform::terminal::picture {

inline constexpr unsigned kKittyImageId = 19;
inline constexpr std::size_t kKittyChunk = 4096;

// Frees the image and its placements; nothing else of the terminal's images is touched.
inline constexpr std::string_view kKittyDelete = "\x1b_Ga=d,d=I,i=19,q=2\x1b\\";

class KittyEncoder {
 public:
  void Encode(std::span<const std::uint8_t> pixels, int width, int height,
              const std::array<DacColor, 256>& dac, std::string& out);

 private:
  std::vector<std::uint8_t> rgb_;
  std::vector<std::uint8_t> compressed_;
  std::string base64_;
};

// Standard base64 with padding, appended to `out`.
void AppendBase64(std::span<const std::uint8_t> bytes, std::string& out);

}  // namespace platform::terminal::picture
