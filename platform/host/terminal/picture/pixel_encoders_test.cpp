// The sixel and kitty encoders checked by decoding what they send with decoders of their own:
// libsixel's for sixel, base64 and zlib for kitty.
#include <sixel.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "platform/host/terminal/picture/kitty_encoder.h"
#include "platform/host/terminal/picture/sixel_encoder.h"

namespace platform::terminal::picture {
namespace {

// Pixels are indices into dac, stored row by row without padding.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  std::array<DacColor, 256> dac{};
};

// Runs of a few colours and noise of all 256, at a size that is no multiple of six.
Picture RandomPicture(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Picture picture{width, height, {}, {}};
  for (DacColor& color : picture.dac) {
    color = {static_cast<std::uint8_t>(random() & 63), static_cast<std::uint8_t>(random() & 63),
             static_cast<std::uint8_t>(random() & 63)};
  }
  picture.pixels.resize(static_cast<std::size_t>(width * height));
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    // Each stretch of 97 pixels begins with a run of 60 in one of the colours 0 to 4, followed by
    // 37 of noise. Pixel 200 is the 7th of its stretch and gets 200 / 97 % 5 = 2.
    picture.pixels[i] =
        i % 97 < 60 ? static_cast<std::uint8_t>(i / 97 % 5) : static_cast<std::uint8_t>(random());
  }
  return picture;
}

std::array<std::uint8_t, 3> Widened(const DacColor& color) {
  return {WidenDacLevel(color.red), WidenDacLevel(color.green), WidenDacLevel(color.blue)};
}

TEST(SixelEncoder, DecodesToThePictureInTheDacsColours) {
  // Sixel sends bands of six rows. Heights of 200, 37 and 1 leave 2, 1 and 1 rows for the last
  // band, so a partly filled band is tested each time.
  for (const auto& [width, height] : {std::pair{320, 200}, std::pair{97, 37}, std::pair{1, 1}}) {
    const Picture picture = RandomPicture(width, height, static_cast<unsigned>(width));
    SixelEncoder encoder;
    std::string out = "leading bytes stay";
    encoder.Encode(picture.pixels, width, height, picture.dac, out);
    // The encoder must append to out, and its data must be one device control string, from ESC P
    // to ESC \.
    ASSERT_EQ(out.rfind("leading bytes stay\x1bP", 0), 0u);
    ASSERT_TRUE(out.ends_with("\x1b\\"));
    // Skips the 18 bytes of the leading text.
    std::string sixel = out.substr(18);
    // The decoder allocates both buffers and hands them over; with no allocator given they come
    // from malloc and are released with free.
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int decodedWidth = 0, decodedHeight = 0, colors = 0;
    ASSERT_TRUE(SIXEL_SUCCEEDED(sixel_decode_raw(reinterpret_cast<unsigned char*>(sixel.data()),
                                                 static_cast<int>(sixel.size()), &pixels, &decodedWidth,
                                                 &decodedHeight, &palette, &colors, nullptr)));
    EXPECT_EQ(decodedWidth, width);
    EXPECT_EQ(decodedHeight, height);
    int wrong = 0;
    // The decoded size is tested here too, because the expectations above do not stop the test and
    // a different width would misplace each index.
    for (int i = 0; i < width * height && decodedWidth == width && decodedHeight >= height; ++i) {
      const std::array<std::uint8_t, 3> expected = Widened(picture.dac[picture.pixels[i]]);
      const unsigned char* shown = palette + 3 * pixels[i];
      // A percentage step is about 2.55 levels, so a level moves slightly on the way: 4 is 1.57%,
      // sent as 2%, which comes back as 5.
      for (int c = 0; c < 3; ++c) wrong += std::abs(shown[c] - expected[c]) > 2;  // sixel's percentages
    }
    EXPECT_EQ(wrong, 0) << width << "x" << height;
    std::free(pixels);
    std::free(palette);
  }
}

// Each digit adds six bits, and a byte is taken from the top as soon as eight are waiting; the
// cast drops bits already used. For "TWE=", T and W make 19 * 64 + 22 = 1238, and 1238 >> 4 = 77
// is 'M', with four bits left for the next byte.
std::vector<std::uint8_t> FromBase64(std::string_view text) {
  constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> bytes;
  unsigned bits = 0, count = 0;
  for (const char c : text) {
    if (c == '=') break;
    bits = bits << 6 | static_cast<unsigned>(kDigits.find(c));
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<std::uint8_t>(bits >> count));
    }
  }
  return bytes;
}

TEST(AppendBase64, EveryLengthOfTheLastGroup) {
  for (const std::string_view text : {"", "a", "ab", "abc", "abcd", "\xff\x00\x80"}) {
    std::string out;
    AppendBase64({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, out);
    // Each started group of three bytes takes four characters, padding included: 4 bytes give 8,
    // none give none.
    EXPECT_EQ(out.size(), (text.size() + 2) / 3 * 4);
    const std::vector<std::uint8_t> back = FromBase64(out);
    EXPECT_EQ(std::string(back.begin(), back.end()), text);
  }
  std::string out;
  AppendBase64(std::vector<std::uint8_t>{'M', 'a'}, out);
  EXPECT_EQ(out, "TWE=");
}

// Chunks of at most 4096 bytes of base64, the first with the image's keys and all of them
// unanswered; together the picture in 24-bit colour, compressed.
TEST(KittyEncoder, ChunksDecodeToThePictureInRgb) {
  // Large and noisy enough that the compressed data does not fit in one chunk, which the count
  // after the loop confirms.
  const Picture picture = RandomPicture(640, 400, 7);
  KittyEncoder encoder;
  std::string out;
  encoder.Encode(picture.pixels, picture.width, picture.height, picture.dac, out);
  std::string payload;
  int chunks = 0;
  for (std::size_t at = 0; at < out.size();) {
    ASSERT_EQ(out.compare(at, 3, "\x1b_G"), 0) << "chunk " << chunks;
    const std::size_t end = out.find("\x1b\\", at);
    ASSERT_NE(end, std::string::npos);
    const std::string chunk = out.substr(at + 3, end - at - 3);
    const std::size_t semicolon = chunk.find(';');
    const std::string keys = chunk.substr(0, semicolon);
    const std::string data = chunk.substr(semicolon + 1);
    if (chunks == 0) {
      EXPECT_EQ(keys.rfind("a=T,f=24,o=z,s=640,v=400,i=19,", 0), 0u) << keys;
    }
    EXPECT_NE(keys.find("q=2"), std::string::npos) << keys;
    const bool last = end + 2 == out.size();
    // m=1 announces another chunk and m=0 ends the image, so only the chunk that closes the output
    // may carry 0.
    EXPECT_TRUE(keys.ends_with(last ? "m=0" : "m=1")) << keys;
    EXPECT_LE(data.size(), kKittyChunk);
    if (!last) {
      // A chunk followed by another must hold whole groups of four digits, so it can be decoded on
      // its own.
      EXPECT_EQ(data.size() % 4, 0u);
    }
    payload += data;
    ++chunks;
    at = end + 2;
  }
  EXPECT_GT(chunks, 1);
  const std::vector<std::uint8_t> compressed = FromBase64(payload);
  // The spare byte lets a stream that is one byte too long unpack and then fail the size check.
  std::vector<std::uint8_t> rgb(3 * picture.pixels.size() + 1);
  // Holds the room in rgb on the way in and the unpacked length on the way out.
  uLongf size = rgb.size();
  ASSERT_EQ(uncompress(rgb.data(), &size, compressed.data(), compressed.size()), Z_OK);
  ASSERT_EQ(size, 3 * picture.pixels.size());
  int wrong = 0;
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const std::array<std::uint8_t, 3> expected = Widened(picture.dac[picture.pixels[i]]);
    // Exact equality, as 24-bit colour carries the widened levels without rounding.
    wrong += !std::equal(expected.begin(), expected.end(), rgb.begin() + 3 * i);
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace platform::terminal::picture
