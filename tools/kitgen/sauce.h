// The SAUCE record that ANSI artists appended to their screens after a Ctrl+Z: title, author,
// group, date and the picture's size, 128 bytes that DOS's `type` never shows because it stops
// at the Ctrl+Z. Viewers read it to show the credits and to pick the 80x25 VGA font.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kitgen {

struct SauceFields {
  std::string_view title;   // up to 35 characters
  std::string_view author;  // up to 20
  std::string_view group;   // up to 20
  std::string_view date;    // CCYYMMDD
};

inline constexpr std::size_t kSauceSize = 128;

// Ctrl+Z, then the 128-byte record for an 80x25 ANSI screen of `pictureSize` bytes.
std::string SauceTrailer(const SauceFields& fields, std::uint32_t pictureSize);

}  // namespace kitgen
