/*
 * Holds the adapter's state: the DAC takes colours byte by byte or in bulk, and a mode set resets
 * picture and palette together. A PictureWrite lends out the picture's own pixels and counts the
 * change when it is destroyed. Readers compare the version counters with the values they saw
 * before.
 */
#include "platform/vga/vga.h"

namespace platform {

void Dac::WriteIndex(std::uint8_t index) {
  index_ = index;
  component_ = 0;
}

void Dac::WriteData(std::uint8_t value) {
  DacColor& color = colors_[index_];
  const auto sixBits = static_cast<std::uint8_t>(value & 0x3F);
  if (component_ == 0) color.red = sixBits;
  if (component_ == 1) color.green = sixBits;
  if (component_ == 2) color.blue = sixBits;
  if (++component_ == 3) {
    component_ = 0;
    // The 8-bit index wraps from 255 to 0, so it stays inside the 256 colours.
    ++index_;
  }
  ++version_;
}

void Dac::WriteColors(std::uint8_t index, std::span<const std::uint8_t> values) {
  WriteIndex(index);
  std::size_t at = 0;
  // `at` never passes the size, so the unsigned subtraction cannot wrap; one or two bytes left
  // over go through WriteData and leave the colour half written.
  for (; values.size() - at >= 3; at += 3) {
    colors_[index_++] = {static_cast<std::uint8_t>(values[at] & 0x3F),
                         static_cast<std::uint8_t>(values[at + 1] & 0x3F),
                         static_cast<std::uint8_t>(values[at + 2] & 0x3F)};
  }
  ++version_;
  for (; at < values.size(); ++at) WriteData(values[at]);
}

void Dac::SetDefaultPalette() {
  // The 16 text colours first, then a grey ramp; the rest stays black until a program sets it.
  static constexpr std::uint8_t kText[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                                {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                                {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                                {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  colors_.fill(DacColor{});
  for (int i = 0; i < 16; ++i) colors_[i] = {kText[i][0], kText[i][1], kText[i][2]};
  for (int i = 0; i < 16; ++i) {
    // Spreads 0 to 15 over 0 to 63, rounding down: 1 gives 4, 7 gives 29.
    const auto level = static_cast<std::uint8_t>(i * 63 / 15);
    colors_[16 + i] = {level, level, level};
  }
  index_ = 0;
  component_ = 0;
  ++version_;
}

PictureWrite::PictureWrite(Vga& vga) : version_(vga.pictureVersion_), pixels_(vga.picture_) {}

PictureWrite::~PictureWrite() { ++version_; }

void Vga::SetMode(std::uint8_t mode) {
  // A refused mode leaves picture, palette and versions as they were.
  if (mode == kGraphicsMode && !graphicsAvailable_) return;
  mode_ = mode;
  picture_.fill(0);
  dac.SetDefaultPalette();
  ++pictureVersion_;
  ++modeVersion_;
}

}  // namespace platform
