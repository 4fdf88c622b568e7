/*
 * Turns rows of DAC indexes into one sixel image appended to a string. Encode writes the header
 * and the colour registers, then hands each band of up to six rows to EncodeBand, which collects
 * one bit pattern per colour and column and writes the colours over one another. The working
 * arrays live in the encoder and are reused, so EncodeBand first undoes the marks of the band
 * before, even one from an earlier image.
 */
#include "platform/host/terminal/picture/sixel_encoder.h"

#include <algorithm>

#include "platform/host/terminal/control_sequences.h"

namespace platform::terminal::picture {
namespace {

constexpr int kBandRows = 6;
constexpr char kSixelZero = '?';

// Sixel colours are percentages; each of the DAC's 64 levels has one of its own.
unsigned Percent(std::uint8_t level) { return ((level & 0x3F) * 200u + 63u) / 126u; }

void AppendRegisters(std::span<const std::uint8_t> pixels, const std::array<DacColor, 256>& dac,
                     std::string& out) {
  std::array<bool, 256> used{};
  for (const std::uint8_t pixel : pixels) used[pixel] = true;
  for (unsigned color = 0; color < used.size(); ++color) {
    if (!used[color]) continue;
    // With DAC levels 10, 20 and 30, index 9 comes out as "#9;2;16;32;48".
    out += '#';
    AppendNumber(out, color);
    out += ";2;";
    AppendNumber(out, Percent(dac[color].red));
    out += ';';
    AppendNumber(out, Percent(dac[color].green));
    out += ';';
    AppendNumber(out, Percent(dac[color].blue));
  }
}

// A run of one sixel: repeated with "!" where that is shorter.
void AppendRun(char sixel, int count, std::string& out) {
  // Four of a sixel take three characters as "!4?"; at three the two forms are equally long.
  if (count > 3) {
    out += '!';
    AppendNumber(out, static_cast<unsigned>(count));
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

void SixelEncoder::Encode(std::span<const std::uint8_t> pixels, int width, int height,
                          const std::array<DacColor, 256>& dac, std::string& out) {
  out += "\x1bP0;1;0q\"1;1;";
  AppendNumber(out, static_cast<unsigned>(width));
  out += ';';
  AppendNumber(out, static_cast<unsigned>(height));
  // The span may run on past the image, so it is cut to the rows drawn; it must hold at least
  // width x height pixels.
  AppendRegisters(pixels.first(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)), dac, out);
  bits_.resize(256 * static_cast<std::size_t>(width));
  for (int row = 0; row < height; row += kBandRows) {
    // Written between bands only, so the image does not end with a move to a further band.
    if (row > 0) out += '-';
    EncodeBand(pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width), width,
               std::min(kBandRows, height - row), out);
  }
  out += "\x1b\\";
}

void SixelEncoder::EncodeBand(const std::uint8_t* rows, int width, int count, std::string& out) {
  for (const std::uint8_t color : colors_) inBand_[color] = false;
  colors_.clear();
  for (int r = 0; r < count; ++r) {
    const std::uint8_t* row = rows + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
    const auto bit = static_cast<std::uint8_t>(1 << r);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t color = row[x];
      std::uint8_t* sixels = bits_.data() + static_cast<std::size_t>(color) * static_cast<std::size_t>(width);
      if (!inBand_[color]) {
        inBand_[color] = true;
        colors_.push_back(color);
        // A colour's row still holds an older band's bits, so it is cleared when the colour is
        // first met.
        std::fill_n(sixels, width, 0);
        first_[color] = x;
        last_[color] = x;
      }
      sixels[x] |= bit;
      first_[color] = std::min(first_[color], x);
      last_[color] = std::max(last_[color], x);
    }
  }
  for (std::size_t i = 0; i < colors_.size(); ++i) {
    const std::uint8_t color = colors_[i];
    // Back to the left edge, to lay the next colour over the same band.
    if (i > 0) out += '$';
    out += '#';
    AppendNumber(out, color);
    const std::uint8_t* sixels =
        bits_.data() + static_cast<std::size_t>(color) * static_cast<std::size_t>(width);
    if (first_[color] > 0) AppendRun(kSixelZero, first_[color], out);
    for (int x = first_[color]; x <= last_[color];) {
      int end = x + 1;
      while (end <= last_[color] && sixels[end] == sixels[x]) ++end;
      // The top row is bit 0: rows 0 and 2 set give 5, which is sent as 'D'.
      AppendRun(static_cast<char>(kSixelZero + sixels[x]), end - x, out);
      x = end;
    }
  }
}

}  // namespace platform::terminal::picture
