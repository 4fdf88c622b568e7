// The VGA adapter as the viewer uses it: the BIOS mode number (03h text, 13h 320x200 in 256
// colours), the 64,000-byte picture of mode 13h at A000h, and the DAC: 256 colours of 6-bit
// red, green and blue, written through the write-index port 3C8h and the data port 3C9h.
// An adapter without graphics keeps its mode when 13h is asked, which is how programs tell.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace platform {

inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeight = 200;
inline constexpr int kPictureBytes = kPictureWidth * kPictureHeight;
inline constexpr std::uint8_t kTextMode = 0x03;
inline constexpr std::uint8_t kGraphicsMode = 0x13;

struct DacColor {
  std::uint8_t red = 0, green = 0, blue = 0;  // 0..63
  friend bool operator==(const DacColor&, const DacColor&) = default;
};

// A 6-bit DAC level on an 8-bit scale: the top bits repeated below, so 63 is full 255.
constexpr std::uint8_t WidenDacLevel(std::uint8_t level) {
  const auto six = static_cast<unsigned>(level & 0x3F);
  return static_cast<std::uint8_t>(six << 2 | six >> 4);
}

class Dac {
 public:
  void WriteIndex(std::uint8_t index);  // port 3C8h
  void WriteData(std::uint8_t value);   // port 3C9h: red, green, blue, then the next index
  // The index, then every byte of `values` as data: what a program's loop over the ports did.
  void WriteColors(std::uint8_t index, std::span<const std::uint8_t> values);
  const std::array<DacColor, 256>& colors() const { return colors_; }
  void SetDefaultPalette();  // what a mode set loads
  std::uint64_t version() const { return version_; }

 private:
  std::array<DacColor, 256> colors_{};
  std::uint8_t index_ = 0;
  int component_ = 0;
  std::uint64_t version_ = 0;
};

class Vga;

// One write into the picture, from its start to its end: the pixels to write while it lasts,
// and the change mark raised when it ends. A host that presents during a write is then never
// told of a change it could not see yet, and one that presents after it never misses it. A
// write holds no wait after its first pixel: a present there would show it half done.
class PictureWrite {
 public:
  explicit PictureWrite(Vga& vga);
  ~PictureWrite();
  PictureWrite(const PictureWrite&) = delete;
  PictureWrite& operator=(const PictureWrite&) = delete;

  std::array<std::uint8_t, kPictureBytes>& pixels() const { return pixels_; }

 private:
  std::uint64_t& version_;
  std::array<std::uint8_t, kPictureBytes>& pixels_;
};

class Vga {
 public:
  // Hosts say at start whether a 320x200x256 display can be shown.
  void SetGraphicsAvailable(bool available) { graphicsAvailable_ = available; }
  bool graphicsAvailable() const { return graphicsAvailable_; }

  std::uint8_t mode() const { return mode_; }
  // A mode set clears the picture and loads the default palette, as the BIOS did.
  void SetMode(std::uint8_t mode);

  const std::array<std::uint8_t, kPictureBytes>& picture() const { return picture_; }
  // Raised when a PictureWrite ends and by a mode set.
  std::uint64_t pictureVersion() const { return pictureVersion_; }
  std::uint64_t modeVersion() const { return modeVersion_; }

  Dac dac;

 private:
  friend class PictureWrite;

  bool graphicsAvailable_ = false;
  std::uint8_t mode_ = kTextMode;
  std::array<std::uint8_t, kPictureBytes> picture_{};
  std::uint64_t pictureVersion_ = 0;
  std::uint64_t modeVersion_ = 0;
};

}  // namespace platform
