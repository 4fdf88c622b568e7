// Every record of a real FLI file decoded by the engine against an independent decoder
// (ffmpeg, as Debian ships it): the same picture and the same colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/viewer/engine_rig.h"
#include "viewer/reader.h"

namespace viewer {
namespace {

constexpr std::size_t kPaletteBytes = 1024;  // 256 entries of blue, green, red, alpha
// One decoded record is the picture's palette indexes followed directly by its palette, which is
// how the raw pal8 output is cut up below.
constexpr std::size_t kRecordBytes = kPictureBytes + kPaletteBytes;

// Makes one shell word. A quote inside the text closes the quoting, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Returns the decoder's whole output, all records end to end. If the pipe cannot be opened the
// result is empty, which passes the test's remainder check but not its record count.
std::string Oracle(const std::string& path) {
  const std::string command = "ffmpeg -v error -i " + Quoted(path) + " -f rawvideo -pix_fmt pal8 -";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  if (pipe == nullptr) return out;
  char buffer[65'536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// ffmpeg widens a 6-bit DAC value to 8 bits by repeating its top bits below it.
std::uint8_t Widened(std::uint8_t sixBits) { return static_cast<std::uint8_t>(sixBits << 2 | sixBits >> 4); }

// Returns an empty string when all 256 colours agree, otherwise the place of the first mismatch,
// so a failed assertion prints where it is.
std::string FirstDifference(const ColorMap& map, const std::string& palette) {
  for (std::size_t entry = 0; entry < 256; ++entry) {
    for (std::size_t c = 0; c < 3; ++c) {
      // The map holds red first and the palette blue first, so 2 - c turns the order round: for
      // entry 5, red is map byte 15 and palette byte 22.
      const auto expected = static_cast<std::uint8_t>(palette[entry * 4 + 2 - c]);
      if (Widened(map[entry * 3 + c]) != expected) {
        return "entry " + std::to_string(entry) + " component " + std::to_string(c);
      }
    }
  }
  return "";
}

TEST(Conformance, EveryRecordOfTheSampleAnimationMatchesAnIndependentDecoder) {
  const std::string path = std::string(QORV_SOURCE_ROOT) + "/../shared/corpus/a.fli";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no sample corpus at " << path;
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
  const std::string oracle = Oracle(path);
  ASSERT_EQ(oracle.size() % kRecordBytes, 0u);

  testing::EngineRig rig;
  std::array<std::uint8_t, kPictureBytes> picture{};
  ColorMap map{};
  Screen screen{.pixels = picture, .colorMap = map};
  FliHeader header;
  const std::int16_t handle = OpenAnimation(rig.engine.hardware, path, header);
  ASSERT_GT(handle, 0);
  // The file holds one record more than the header counts: the ring frame, which leads from the
  // last picture back to the first.
  const std::size_t records = static_cast<std::size_t>(header.frameCount) + 1;
  ASSERT_EQ(oracle.size() / kRecordBytes, records) << "frames 1 to N and the ring frame";
  // Records must be read in order into the same picture and map, because a delta record changes
  // only part of what the previous one left there.
  for (std::size_t record = 0; record < records; ++record) {
    ASSERT_EQ(ReadFrame(rig.engine.hardware, handle, screen, PaletteFlag::Clear), FliOk) << record + 1;
    const std::string expected = oracle.substr(record * kRecordBytes, kRecordBytes);
    ASSERT_EQ(std::memcmp(picture.data(), expected.data(), kPictureBytes), 0)
        << "picture of record " << record + 1;
    ASSERT_EQ(FirstDifference(map, expected.substr(kPictureBytes)), "") << "colours of record " << record + 1;
  }
  CloseFile(rig.engine.hardware, handle);
}

TEST(Conformance, TheLaterFormatIsNotTheRightType) {
  const std::string path = std::string(QORV_SOURCE_ROOT) + "/../shared/corpus/hopper.fli";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no sample corpus at " << path;
  testing::EngineRig rig;
  FliHeader header;
  EXPECT_EQ(OpenAnimation(rig.engine.hardware, path, header), FliErrWrongType);
  // A refused file must not stay open: the caller gets an error code instead of a handle and so
  // has nothing to close.
  EXPECT_EQ(rig.files.OpenCount(), 0);
}

}  // namespace
}  // namespace viewer
