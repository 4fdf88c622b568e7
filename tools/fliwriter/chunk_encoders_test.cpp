#include "tools/fliwriter/chunk_encoders.h"

#include <gtest/gtest.h>

namespace fliwriter {
namespace {

struct Change {
  int x, y;
  std::uint8_t value;
};

struct DeltaCase {
  const char* name;
  std::vector<Change> changes;
  Bytes payload;
};

void PrintTo(const DeltaCase& c, std::ostream* out) { *out << c.name; }

Pixels With(const std::vector<Change>& changes) {
  Pixels pixels{};
  for (const Change& c : changes) pixels[c.y * kWidth + c.x] = c.value;
  return pixels;
}

class LineDelta : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(LineDelta, EncodesTheChangedRowsOnly) {
  const Pixels before{};
  EXPECT_EQ(LineDeltaPayload(before, With(GetParam().changes)), GetParam().payload);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineDelta,
    ::testing::Values(
        // first line 100, one row, one packet: skip 10, three literals
        DeltaCase{"literals", {{10, 100, 7}, {11, 100, 8}, {12, 100, 9}}, {100, 0, 1, 0, 1, 10, 3, 7, 8, 9}},
        // four equal pixels are one repeated byte: size -4
        DeltaCase{"run", {{0, 5, 5}, {1, 5, 5}, {2, 5, 5}, {3, 5, 5}}, {5, 0, 1, 0, 1, 0, 0xFC, 5}},
        // a skip beyond 255 needs a packet of no pixels first
        DeltaCase{"long skip", {{300, 0, 1}}, {0, 0, 1, 0, 2, 255, 0, 45, 1, 1}},
        // a gap of one unchanged pixel is cheaper inside the literals
        DeltaCase{"bridged gap", {{10, 0, 1}, {12, 0, 2}}, {0, 0, 1, 0, 1, 10, 3, 1, 0, 2}},
        // a gap of three starts a new packet, skipped from where the last one ended
        DeltaCase{"separate", {{10, 0, 1}, {14, 0, 2}}, {0, 0, 1, 0, 2, 10, 1, 1, 3, 1, 2}},
        // unchanged rows between changed ones have no packets
        DeltaCase{"rows", {{0, 1, 3}, {0, 3, 4}}, {1, 0, 3, 0, 1, 0, 1, 3, 0, 1, 0, 1, 4}}),
    [](const ::testing::TestParamInfo<DeltaCase>& param) {
      std::string name = param.param.name;
      for (char& c : name) c = (c == ' ') ? '_' : c;
      return name;
    });

TEST(LineDelta, NothingForEqualPictures) {
  Pixels picture{};
  picture[1234] = 9;
  EXPECT_FALSE(LineDeltaPayload(picture, picture).has_value());
}

TEST(LineDelta, NoisyRowStaysWithinAByteOfPackets) {
  // Every fourth pixel changed: the most packets a row can need.
  Pixels next{};
  for (int x = 0; x < kWidth; x += 4) next[x] = static_cast<std::uint8_t>(x | 1);
  const std::optional<Bytes> payload = LineDeltaPayload(Pixels{}, next);
  ASSERT_TRUE(payload.has_value());
  EXPECT_EQ((*payload)[4], 80);
}

TEST(ByteRun, BlackRowIsThreeRuns) {
  const Bytes payload = ByteRunPayload(Pixels{});
  ASSERT_EQ(payload.size(), 7u * kHeight);
  EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 7), (Bytes{3, 127, 0, 127, 0, 66, 0}));
}

TEST(ByteRun, LiteralsAreNegativeSizes) {
  Pixels pixels{};
  for (int x = 0; x < kWidth; ++x) pixels[x] = static_cast<std::uint8_t>(x);  // no repeats
  const Bytes payload = ByteRunPayload(pixels);
  EXPECT_EQ(payload[0], 3);     // 128 + 128 + 64 literals
  EXPECT_EQ(payload[1], 0x80);  // -128
  EXPECT_EQ(payload[2], 0);
  EXPECT_EQ(payload[2 + 128], 0x80);
  EXPECT_EQ(payload[3 + 256], 0xC0);  // -64
}

TEST(Colors, ChangedColoursAsSkipAndCount) {
  Palette before{}, after{};
  after[5] = {1, 2, 3};
  after[8] = {4, 5, 6};
  EXPECT_EQ(ColorDeltaPayload(before, after), (Bytes{2, 0, 5, 1, 1, 2, 3, 2, 1, 4, 5, 6}));
  EXPECT_FALSE(ColorDeltaPayload(after, after).has_value());
}

TEST(Colors, AllColoursAreOnePacketOfCountZero) {
  Palette before{}, after{};
  for (auto& c : after) c = {63, 63, 63};
  const std::optional<Bytes> delta = ColorDeltaPayload(before, after);
  ASSERT_TRUE(delta.has_value());
  EXPECT_EQ(Bytes(delta->begin(), delta->begin() + 4), (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(delta->size(), 4u + 768u);
  EXPECT_EQ(*delta, FullColorPayload(after));
}

}  // namespace
}  // namespace fliwriter
