/*
 * Turns a picture of colour indexes into kitty graphics commands. Encode looks each pixel up in
 * the DAC, compresses the RGB bytes, writes them as base64 and cuts that text into chunks. The
 * three buffers are members, so their memory is used again from frame to frame.
 */
#include "platform/host/terminal/picture/kitty_encoder.h"

#include <zlib.h>

#include <algorithm>

#include "platform/host/terminal/control_sequences.h"

namespace platform::terminal::picture {
namespace {

constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// `header` must be empty or end in a comma, because the m key is joined straight onto it; m=1
// tells the terminal that more chunks follow.
void AppendChunk(std::string_view header, std::string_view payload, bool more, std::string& out) {
  out += "\x1b_G";
  out += header;
  out += more ? "m=1;" : "m=0;";
  out += payload;
  out += "\x1b\\";
}

}  // namespace

void AppendBase64(std::span<const std::uint8_t> bytes, std::string& out) {
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned group = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    out += kBase64Digits[group >> 18 & 63];
    out += kBase64Digits[group >> 12 & 63];
    out += kBase64Digits[group >> 6 & 63];
    out += kBase64Digits[group & 63];
  }
  if (i == bytes.size()) return;
  const bool two = i + 2 == bytes.size();
  // One or two bytes are left, and the missing ones count as zero bits. A single 'M' (0x4D) gives
  // the digits 19 and 16, written "TQ==".
  const unsigned group = bytes[i] << 16 | (two ? bytes[i + 1] << 8 : 0);
  out += kBase64Digits[group >> 18 & 63];
  out += kBase64Digits[group >> 12 & 63];
  out += two ? kBase64Digits[group >> 6 & 63] : '=';
  out += '=';
}

void KittyEncoder::Encode(std::span<const std::uint8_t> pixels, int width, int height,
                          const std::array<DacColor, 256>& dac, std::string& out) {
  std::array<std::array<std::uint8_t, 3>, 256> colors{};
  for (std::size_t i = 0; i < colors.size(); ++i) {
    colors[i] = {WidenDacLevel(dac[i].red), WidenDacLevel(dac[i].green), WidenDacLevel(dac[i].blue)};
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  rgb_.resize(3 * count);
  // `pixels` must hold at least width * height indexes; its own size is not checked.
  for (std::size_t i = 0; i < count; ++i) std::copy_n(colors[pixels[i]].data(), 3, rgb_.data() + 3 * i);
  uLongf size = compressBound(static_cast<uLong>(rgb_.size()));
  compressed_.resize(size);
  // `size` goes in as the room available and comes back as the length written, so only that much
  // of compressed_ is encoded below. Nothing has been appended to `out` yet, so a failure leaves
  // no half command there.
  if (compress2(compressed_.data(), &size, rgb_.data(), static_cast<uLong>(rgb_.size()), Z_BEST_SPEED) !=
      Z_OK)
    return;  // out of memory: the frame is not drawn
  base64_.clear();
  AppendBase64(std::span(compressed_.data(), size), base64_);
  std::string header = "a=T,f=24,o=z,s=";
  AppendNumber(header, static_cast<unsigned>(width));
  header += ",v=";
  AppendNumber(header, static_cast<unsigned>(height));
  header += ",i=";
  AppendNumber(header, kKittyImageId);
  header += ",p=1,q=2,C=1,";
  std::string_view rest = base64_;
  do {
    const std::string_view chunk = rest.substr(0, kKittyChunk);
    rest.remove_prefix(chunk.size());
    AppendChunk(header, chunk, !rest.empty(), out);
    // The first chunk has already described the image, so later ones carry only q and m.
    header = "q=2,";
  } while (!rest.empty());
}

}  // namespace platform::terminal::picture
