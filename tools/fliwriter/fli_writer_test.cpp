/*
 * Checks the writer at three depths: the bytes of a single frame record, the record sizes of a
 * whole file, and the pictures that ffmpeg decodes from it. SampleFrames supplies the pictures for
 * the file tests, and several expectations depend on their order, such as the empty record at
 * index 4. RecordSizes walks the file by the sizes stored in it, so a wrong size field shows up as
 * a wrong signature, count or total.
 */
#include "tools/fliwriter/fli_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "tests/support/scratch_folder.h"

namespace fliwriter {
namespace {

std::uint16_t WordAt(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
// Reads the low word first, the reverse of PutLong in the writer.
std::uint32_t LongAt(const Bytes& bytes, std::size_t at) {
  return WordAt(bytes, at) | static_cast<std::uint32_t>(WordAt(bytes, at + 2)) << 16;
}

// Sizes of the frame records that follow the header.
std::vector<std::uint32_t> RecordSizes(const Bytes& file) {
  std::vector<std::uint32_t> sizes;
  // Each step uses the size just read, so the walk lands on the next record only if that size
  // covers its header, chunks and padding.
  for (std::size_t at = kHeaderBytes; at + kFrameHeaderBytes <= file.size(); at += sizes.back()) {
    EXPECT_EQ(WordAt(file, at + 4), 0xF1FA);
    sizes.push_back(LongAt(file, at));
  }
  return sizes;
}

// Pictures that exercise every chunk: ramps, noise that only a copy holds, black, a repeat.
std::vector<Image> SampleFrames() {
  std::vector<Image> frames(6);
  // The fixed seed gives the same noise in every run.
  std::mt19937 random(7);
  for (int i = 0; i < 256; ++i) {
    frames[0].palette[i] = {static_cast<std::uint8_t>(i >> 2), static_cast<std::uint8_t>(63 - (i >> 2)), 9};
  }
  // Vertical bars ten pixels wide with values 0 to 31, which suit byte runs.
  for (int p = 0; p < kPixels; ++p) frames[0].pixels[p] = static_cast<std::uint8_t>((p % kWidth) / 10);
  frames[1] = frames[0];
  // Changes pixels from row 62, column 160 to row 63, column 239. Neighbouring values differ by 7
  // modulo 256, so the new stretch has no runs.
  for (int p = 20000; p < 20400; ++p) frames[1].pixels[p] = static_cast<std::uint8_t>(p * 7);
  frames[1].palette[3] = {63, 0, 0};
  frames[2] = frames[1];
  for (auto& pixel : frames[2].pixels) pixel = static_cast<std::uint8_t>(random());
  frames[3] = frames[2];
  frames[3].pixels.fill(0);
  frames[4] = frames[3];
  // An exact repeat, for which DeltaFrame writes a record without chunks.
  frames[5] = frames[4];
  // A change in the last pixel tests both far edges: row 199, and column 319, whose skip has to be
  // split into 255 and 64.
  frames[5].pixels[kPixels - 1] = 200;
  return frames;
}

TEST(FliWriter, HeaderAndRecordsAddUp) {
  const std::vector<Image> frames = SampleFrames();
  const Bytes file = EncodeAnimation(frames, 5);
  EXPECT_EQ(LongAt(file, 0), file.size());
  EXPECT_EQ(WordAt(file, 4), 0xAF11);
  EXPECT_EQ(WordAt(file, 6), frames.size());
  EXPECT_EQ(WordAt(file, 8), 320);
  EXPECT_EQ(WordAt(file, 10), 200);
  EXPECT_EQ(WordAt(file, 16), 5);
  const std::vector<std::uint32_t> sizes = RecordSizes(file);
  // Record i turns picture i - 1 into picture i, and the extra one leads from the last picture to
  // the first.
  ASSERT_EQ(sizes.size(), frames.size() + 1);  // the ring frame behind the last
  std::size_t total = kHeaderBytes;
  for (std::uint32_t size : sizes) {
    EXPECT_LE(size - kFrameHeaderBytes, kMaxBodyBytes);
    EXPECT_EQ(size % 2, 0u);
    total += size;
  }
  EXPECT_EQ(total, file.size());
  EXPECT_EQ(sizes[4], kFrameHeaderBytes);  // an unchanged picture is an empty record
}

TEST(FliWriter, AFirstPictureOfNoiseStillFitsTheViewersBlock) {
  // Byte runs of noise cost more than the picture itself: 200 rows of 324 bytes and the palette
  // would pass 65,512 bytes.
  const std::vector<Image> samples = SampleFrames();
  // Noise followed by black, so the noise is encoded as a first picture and again in the ring
  // frame.
  const std::vector<Image> frames(samples.begin() + 2, samples.begin() + 4);
  const std::vector<std::uint32_t> sizes = RecordSizes(EncodeAnimation(frames, 5));
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_LE(sizes[0] - kFrameHeaderBytes, kMaxBodyBytes);
}

TEST(FliWriter, FrameRecordPadsChunksToEvenSizes) {
  // The colour payload has 7 bytes, so its chunk takes 6 + 8 = 14 bytes. The black chunk therefore
  // starts at 16 + 14 = 30, with its type at 34.
  const Chunk chunks[] = {{ChunkType::Color, {1, 0, 0, 1, 1, 2, 3}}, {ChunkType::Black, {}}};
  const Bytes record = FrameRecord(chunks);
  ASSERT_EQ(record.size(), 16u + 14u + 6u);
  EXPECT_EQ(WordAt(record, 6), 2);
  EXPECT_EQ(LongAt(record, 16), 14u);
  EXPECT_EQ(WordAt(record, 20), 11);
  EXPECT_EQ(LongAt(record, 30), 6u);
  EXPECT_EQ(WordAt(record, 34), 13);
}

// Reads every frame record back through an independent decoder: ffmpeg writes each as 64,000
// index bytes and 256 colours of 8 bits (the 6-bit value shifted up by 2).
std::vector<Image> DecodeWithFfmpeg(const std::string& path) {
  // Passthrough keeps ffmpeg from dropping or doubling frames to suit a frame rate, so the decoded
  // count can be compared with the record count.
  const std::string command =
      "ffmpeg -v error -i '" + path + "' -fps_mode passthrough -f rawvideo -pix_fmt pal8 - 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  std::vector<Image> frames;
  if (pipe == nullptr) return frames;
  std::array<std::uint8_t, kPixels + 1024> raw{};
  // One picture is 64,000 + 1,024 = 65,024 bytes; a short read ends the loop, and a partial
  // picture is dropped.
  while (std::fread(raw.data(), 1, raw.size(), pipe) == raw.size()) {
    Image& image = frames.emplace_back();
    std::copy(raw.begin(), raw.begin() + kPixels, image.pixels.begin());
    for (int i = 0; i < 256; ++i) {
      const std::uint8_t* entry = raw.data() + kPixels + 4 * i;  // B, G, R, A
      // Shifting down by 2 restores the 6-bit values that the writer was given.
      image.palette[i] = {static_cast<std::uint8_t>(entry[2] >> 2), static_cast<std::uint8_t>(entry[1] >> 2),
                          static_cast<std::uint8_t>(entry[0] >> 2)};
    }
  }
  pclose(pipe);
  return frames;
}

TEST(FliWriter, IndependentDecoderSeesEveryFrameAndTheRing) {
  if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
  const std::vector<Image> frames = SampleFrames();
  const test_support::ScratchFolder folder;
  const std::string path = folder.PathOf("sample.fli");
  ASSERT_TRUE(WriteFile(path, EncodeAnimation(frames, 3)));
  const std::vector<Image> decoded = DecodeWithFfmpeg(path);
  // Six pictures give seven decoded frames, the repeated picture included.
  ASSERT_EQ(decoded.size(), frames.size() + 1);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_TRUE(decoded[i].pixels == frames[i].pixels) << "frame " << i + 1;
    EXPECT_TRUE(decoded[i].palette == frames[i].palette) << "frame " << i + 1;
  }
  EXPECT_TRUE(decoded.back() == frames.front()) << "the ring frame brings back frame 1";
}

TEST(FliWriter, WriteFileReportsAFolderThatIsMissing) {
  const test_support::ScratchFolder folder;
  // fopen with "wb" creates a file but not its folders, so this takes the early return.
  EXPECT_FALSE(WriteFile(folder.PathOf("no/such/folder/x.fli"), Bytes{1, 2}));
}

}  // namespace
}  // namespace fliwriter
