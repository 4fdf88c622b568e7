#include "tools/make_play_dat/animations.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "tools/fliwriter/fli_writer.h"

namespace make_play_dat {
namespace {

using fliwriter::Bytes;

std::uint32_t LongAt(const Bytes& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The chunk types of every frame record, in file order.
std::vector<std::vector<int>> ChunkTypes(const Bytes& file) {
  std::vector<std::vector<int>> records;
  for (std::size_t at = fliwriter::kHeaderBytes; at < file.size(); at += LongAt(file, at)) {
    std::vector<int>& types = records.emplace_back();
    const std::size_t end = at + LongAt(file, at);
    for (std::size_t chunk = at + 16; chunk < end; chunk += LongAt(file, chunk)) {
      types.push_back(file[chunk + 4] | file[chunk + 5] << 8);
    }
  }
  return records;
}

TEST(Intro, LastsFiveSecondsInUnderAMegabyte) {
  const Animation intro = Intro();
  const Bytes file = fliwriter::EncodeAnimation(intro.frames, intro.speed);
  // A speed unit is 65 fine-clock units of 256 timer cycles at 1,193,182 Hz.
  const double seconds = static_cast<double>(intro.frames.size()) * intro.speed * 65.0 * 256.0 / 1193182.0;
  EXPECT_GE(seconds, 5.0);
  EXPECT_LT(file.size(), 1u << 20);
}

TEST(Intro, ColourAndByteRunFirstThenLineDeltasAndTheRing) {
  const Animation intro = Intro();
  const std::vector<std::vector<int>> records =
      ChunkTypes(fliwriter::EncodeAnimation(intro.frames, intro.speed));
  ASSERT_EQ(records.size(), intro.frames.size() + 1);
  EXPECT_EQ(records.front(), (std::vector<int>{11, 15}));
  std::size_t lineDeltas = 0;
  for (const auto& types : records) lineDeltas += std::set<int>(types.begin(), types.end()).count(12);
  EXPECT_GT(lineDeltas, 100u);
  // The intro fades in from black, so the ring frame has pictures and colours to bring back.
  EXPECT_EQ(records.back(), (std::vector<int>{11, 12}));
  EXPECT_NE(intro.frames.front(), intro.frames.back());
}

TEST(Loops, EndWhereTheyBegin) {
  for (const Animation& loop : {PlasmaLoop(), BarsLoop()}) {
    SCOPED_TRACE(loop.fileName);
    ASSERT_GT(loop.frames.size(), 2u);
    // The frame after the last, drawn by the same rule, would be the first again: the step from
    // the last back to the first is no bigger than any other step.
    const Bytes ring = fliwriter::DeltaFrame(loop.frames.back(), loop.frames.front());
    const Bytes step = fliwriter::DeltaFrame(loop.frames[0], loop.frames[1]);
    EXPECT_LE(ring.size(), step.size() + step.size() / 4);
  }
}

Bytes ReadKitFile(const std::string& name) {
  std::ifstream in(std::string(QORV_SOURCE_ROOT) + "/kit/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(Kit, HoldsWhatTheGeneratorMakes) {
  for (const Animation& animation : {Intro(), PlasmaLoop(), BarsLoop()}) {
    EXPECT_TRUE(ReadKitFile(animation.fileName) ==
                fliwriter::EncodeAnimation(animation.frames, animation.speed))
        << "kit/" << animation.fileName << " is not what make_play_dat writes: run it into kit/";
  }
}

}  // namespace
}  // namespace make_play_dat
