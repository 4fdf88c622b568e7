/*
 * Feeds hand-built payloads to the chunk decoders and compares the pixels or colours they leave
 * behind. Most picture tests wrap payloads as chunks, the chunks as a frame record, and pass that
 * to Decode, which parses the header and decodes into the rig's picture. Changed then lists the
 * pixels that differ from a background, so one expected string also shows that nothing else was
 * written. The colour tests look at the map or the DAC instead. Table cases start from a fresh rig
 * or map, while some other tests decode several times on one rig and build on what the step before
 * left.
 */
#include "viewer/decoders.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/vga/retrace.h"
#include "tests/support/viewer/engine_rig.h"

namespace viewer {
namespace {

using testing::Bytes;
using testing::ChunkBytes;
using testing::ColorPayload;
using testing::EngineRig;
using testing::FrameBytes;
using testing::LineDeltaPayload;

// Decodes one frame record (its 16-byte header and body) onto the display's screen.
void Decode(EngineRig& rig, const Bytes& record, PaletteFlag flag = PaletteFlag::Clear) {
  // The record must hold at least 16 bytes: both this fixed-size span and the subspan below take
  // that as given.
  const FrameHeader header = ParseFrameHeader(std::span<const std::uint8_t, 16>(record.data(), 16));
  // Held in a named variable so that it outlives the screen made from it and the decoding below.
  const platform::PictureWrite write(rig.machine.vga);
  Screen screen = DisplayScreen(rig.engine, write);
  DecodeFrame(rig.engine.hardware, screen, header, std::span(record).subspan(16), flag);
}

// What Changed says of pixels [from, to) all of `value`.
std::string Range(std::size_t from, std::size_t to, int value) {
  std::string out;
  // The text must match Changed's to the character, with a space after each entry, the last one
  // included.
  for (std::size_t i = from; i < to; ++i) out += std::to_string(i) + "=" + std::to_string(value) + " ";
  return out;
}

// The pixels that differ from `background`, as "index=value" for a readable failure.
std::string Changed(const EngineRig& rig, std::uint8_t background = 0) {
  std::string out;
  const auto& picture = rig.machine.vga.picture();
  for (std::size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] != background) out += std::to_string(i) + "=" + std::to_string(picture[i]) + " ";
  }
  return out;
}

Bytes Rgb(std::size_t colors, std::uint8_t first = 1) {
  Bytes out;
  // Wrapping at 64 keeps each value within the DAC's 6 bits: counting from 1, the 63rd byte is 63
  // and the 64th is 0.
  for (std::size_t i = 0; i < colors * 3; ++i) out.push_back(static_cast<std::uint8_t>((first + i) % 64));
  return out;
}

// A colour map holding `rgb` from `entry` on, zeros elsewhere.
Bytes MapWith(std::size_t entry, const Bytes& rgb) {
  Bytes map(768, 0);
  // The copy is unchecked, so entry * 3 plus the size of `rgb` must not pass 768.
  std::copy(rgb.begin(), rgb.end(), map.begin() + entry * 3);
  return map;
}

TEST(StoreColors, PlacesPacketsBySkipAndCount) {
  struct Case {
    const char* what;
    std::vector<testing::ColorPacket> packets;
    Bytes map;
  };
  // The first packet skips 5 and fills entry 5, which leaves the index at 6; the second skips 2
  // more and lands on entry 8.
  Bytes skips = MapWith(5, {1, 2, 3});
  std::copy_n(Bytes{4, 5, 6}.begin(), 3, skips.begin() + 8 * 3);
  // In the last case 250 + 10 passes 256, so only the first 256 - 250 = 6 colours are kept.
  const std::vector<Case> cases = {
      {"count 0 is 256", {{0, 0, Rgb(256)}}, Rgb(256)},
      {"skips add up", {{5, 1, {1, 2, 3}}, {2, 1, {4, 5, 6}}}, skips},
      {"past entry 255 is dropped", {{250, 10, Rgb(10)}}, MapWith(250, Rgb(6))},
  };
  for (const Case& c : cases) {
    ColorMap map{};
    StoreColors(ColorPayload(c.packets), map);
    EXPECT_EQ(Bytes(map.begin(), map.end()), c.map) << c.what;
  }
}

TEST(StoreColors, APacketCutShortKeepsItsWholeColours) {
  ColorMap map{};
  Bytes payload = ColorPayload({{0, 3, Rgb(3)}, {0, 1, Rgb(1)}});
  payload.resize(2 + 2 + 7);  // two whole colours and one byte of the third
  // The packet count still says two, so the walk has to stop at the payload's end as well as at
  // the count. The lone byte of the third colour is not stored.
  StoreColors(payload, map);
  EXPECT_EQ(Bytes(map.begin(), map.begin() + 9), (Bytes{1, 2, 3, 4, 5, 6, 0, 0, 0}));
  StoreColors(Bytes{1}, map);  // not even a packet count
}

TEST(SendColors, WritesTheDacThroughItsPortsAndWrapsTheIndexAsThePortDid) {
  platform::Dac dac;
  // After entry 8 the index is 9, and skipping 246 gives 255, so the last packet's second colour
  // goes past the end. The DAC wraps it to entry 0, where StoreColors would drop it.
  SendColors(dac, ColorPayload({{5, 1, {10, 20, 30}}, {2, 1, {40, 50, 60}}, {246, 2, {1, 1, 1, 2, 2, 2}}}));
  EXPECT_EQ(dac.colors()[5], (platform::DacColor{10, 20, 30}));
  EXPECT_EQ(dac.colors()[8], (platform::DacColor{40, 50, 60}));
  EXPECT_EQ(dac.colors()[255], (platform::DacColor{1, 1, 1}));
  EXPECT_EQ(dac.colors()[0], (platform::DacColor{2, 2, 2})) << "index 256 reaches the port as 0";
}

TEST(DecodeFrame, AColourChunkReachesTheDacOnlyWithThePaletteFlag) {
  const Bytes frame = FrameBytes({ChunkBytes(kFliColor, ColorPayload({{7, 1, {1, 2, 3}}}))});
  for (PaletteFlag flag : {PaletteFlag::Clear, PaletteFlag::Set}) {
    EngineRig rig;
    const platform::DacColor before = rig.machine.vga.dac.colors()[7];
    Decode(rig, frame, flag);
    // Entry 7 starts at byte 21. The map takes the colours under both flags; only the DAC depends
    // on the flag.
    EXPECT_EQ(rig.engine.colorMap[21], 1);
    EXPECT_EQ(rig.engine.colorMap[23], 3);
    const platform::DacColor expected = flag == PaletteFlag::Set ? platform::DacColor{1, 2, 3} : before;
    EXPECT_EQ(rig.machine.vga.dac.colors()[7], expected);
  }
}

TEST(DecodeLineDelta, ChangesOnlyThePixelsItsPacketsName) {
  struct Case {
    const char* what;
    Bytes payload;
    std::string changed;
  };
  // A row is a packet count, then per packet a skip, a signed size and the data: 0xFC is -4, so
  // one byte is written four times. Row -1 is clipped away but still read, or row 0 would start at
  // the wrong byte. Row 199 starts at 63,680; a skip of 255 gives 63,935, so 65 of the 128 bytes
  // of the 0x80 run land.
  const std::vector<Case> cases = {
      {"literal run", LineDeltaPayload(100, 1, {1, 10, 3, 7, 8, 9}), "32010=7 32011=8 32012=9 "},
      {"repeated byte", LineDeltaPayload(0, 1, {1, 2, 0xFC, 5}), "2=5 3=5 4=5 5=5 "},
      {"skips count from the previous packet", LineDeltaPayload(0, 1, {2, 1, 1, 4, 2, 0xFF, 6}), "1=4 4=6 "},
      {"rows follow each other", LineDeltaPayload(1, 2, {1, 0, 1, 1, 1, 0, 1, 2}), "320=1 640=2 "},
      {"a row of no packets is left alone", LineDeltaPayload(0, 2, {0, 1, 0, 1, 3}), "320=3 "},
      {"line count 0", LineDeltaPayload(0, 0, {1, 0, 1, 1}), ""},
      {"negative line count", LineDeltaPayload(0, -1, {1, 0, 1, 1}), ""},
      {"a run past the row goes on into the next", LineDeltaPayload(0, 1, {1, 255, 0x80, 1}),
       Range(255, 383, 1)},
      {"rows above the picture are clipped", LineDeltaPayload(-1, 2, {1, 0, 0xFE, 4, 1, 0, 1, 5}), "0=5 "},
      {"the picture's end clips", LineDeltaPayload(199, 2, {1, 255, 0x80, 1, 1, 0, 1, 2}),
       Range(63'935, 64'000, 1)},
      {"a packet cut short drops the rest", LineDeltaPayload(0, 2, {1, 0, 1, 1, 1, 0, 3, 2, 2}), "0=1 "},
      {"no header", Bytes{0, 0, 1}, ""},
  };
  for (const Case& c : cases) {
    EngineRig rig;
    Decode(rig, FrameBytes({ChunkBytes(kFliLc, c.payload)}));
    EXPECT_EQ(Changed(rig), c.changed) << c.what;
  }
}

// Every run length of both kinds, inside the picture and cut by its end: each writes exactly
// its own pixels, however the run is moved.
TEST(DecodeLineDelta, RunsOfEveryLengthWriteExactlyTheirPixels) {
  for (int length = 1; length <= 128; ++length) {
    for (const bool literal : {false, true}) {
      if (literal && length > 127) continue;  // sizes of 128 and up are repeated bytes
      // A repeated byte has a negative size, from 0xFF for one pixel down to 0x80 for 128.
      Bytes run = {static_cast<std::uint8_t>(literal ? length : -length)};
      // Literals count up from 9, so a shifted or doubled byte shows, and none equals the zero
      // background.
      for (int i = 0; i < (literal ? length : 1); ++i) run.push_back(static_cast<std::uint8_t>(i + 9));
      const int inside = (length + 1) / 2;  // of the cut run, what lands before the end
      Bytes row = {1, 3};
      row.insert(row.end(), run.begin(), run.end());
      // One skip byte reaches 255 at most, so an empty packet carries the first part and the
      // second adds the rest: 63,680 + 255 + 65 - inside = 64,000 - inside. As `inside` is at most
      // 64, the second skip stays positive.
      Bytes lastRow = {2, 255, 0, static_cast<std::uint8_t>(65 - inside)};  // to 64,000 - inside
      lastRow.insert(lastRow.end(), run.begin(), run.end());
      for (const auto& [payload, from, count] :
           {std::tuple{LineDeltaPayload(0, 1, row), 3, length},
            std::tuple{LineDeltaPayload(199, 1, lastRow), 64'000 - inside, inside}}) {
        EngineRig rig;
        Decode(rig, FrameBytes({ChunkBytes(kFliLc, payload)}));
        std::string expected;
        for (int i = 0; i < count; ++i) {
          expected += std::to_string(from + i) + "=" + std::to_string(literal ? i + 9 : 9) + " ";
        }
        ASSERT_EQ(Changed(rig), expected)
            << "length " << length << (literal ? " literal" : " run") << " from " << from;
      }
    }
  }
}

TEST(DecodeByteRun, FillsRowsWithRunsAndLiterals) {
  EngineRig rig;
  Bytes payload = {2, 0x80};  // row 0: 128 literals, then one byte 127 times
  for (int i = 0; i < 128; ++i) payload.push_back(static_cast<std::uint8_t>(i + 1));
  payload.insert(payload.end(), {127, 200});
  payload.insert(payload.end(), {0});              // row 1: no packets
  // Here a size of 0 still has a value byte, the 9, which must be consumed or it would be read as
  // the next size. In a line-delta row a size of 0 has no data.
  payload.insert(payload.end(), {2, 0, 9, 2, 7});  // row 2: size 0 writes nothing, then 7 7
  DecodeByteRun(payload, platform::PictureWrite(rig.machine.vga).pixels(), 3);
  for (int x = 0; x < 128; ++x) ASSERT_EQ(rig.Pixel(x, 0), x + 1) << x;
  for (int x = 128; x < 255; ++x) ASSERT_EQ(rig.Pixel(x, 0), 200) << x;
  // Row 0's packets end after 128 + 127 = 255 pixels; the next row starts at 320 all the same.
  EXPECT_EQ(rig.Pixel(255, 0), 0);
  // The leading space makes this match the whole index 320 and not the tail of a longer one such
  // as 1320.
  EXPECT_EQ(Changed(rig).find(" 320="), std::string::npos);
  EXPECT_EQ(rig.Pixel(0, 2), 7);
  EXPECT_EQ(rig.Pixel(1, 2), 7);
  EXPECT_EQ(rig.Pixel(2, 2), 0);
}

TEST(DecodeByteRun, WholePicturesAndWritesPastItsEnd) {
  EngineRig rig;
  const platform::PictureWrite write(rig.machine.vga);
  Screen screen = DisplayScreen(rig.engine, write);
  DecodeFrame(rig.engine.hardware, screen, FrameHeader{.chunks = 1},
              ChunkBytes(kFliBrun, testing::SolidByteRunPayload(4)), PaletteFlag::Clear);
  EXPECT_EQ(Changed(rig, 4), "");
  // A screen of 300 lines reads on past row 199 but writes nothing past the picture.
  Screen tall = screen;
  // The copied Screen has the same pixel span, so both write to one picture.
  tall.height = 300;
  Bytes payload = testing::SolidByteRunPayload(5);
  // Rows from 200 on use the value 6, so one that landed in the picture would stand out from the
  // 5s.
  for (int row = 200; row < 300; ++row) payload.insert(payload.end(), {1, 127, 6});
  DecodeByteRun(payload, tall.pixels, tall.height);
  EXPECT_EQ(Changed(rig, 5), "");
  // 0x81 asks for 127 literals and one is there, so the packet writes nothing and pixel 0 keeps
  // its 5.
  DecodeByteRun(Bytes{1, 0x81, 1}, tall.pixels, 1);  // literals cut short
  EXPECT_EQ(rig.Pixel(0, 0), 5);
}

TEST(DecodeFrame, AppliesChunksInOrderAndPassesOverOthersBySize) {
  EngineRig rig;
  // A non-zero start shows that the black chunk really clears the picture.
  platform::PictureWrite(rig.machine.vga).pixels().fill(3);
  Decode(rig,
         FrameBytes({ChunkBytes(kFliBlack, {}), ChunkBytes(14, Bytes(40, 0xEE)), ChunkBytes(99, {1, 2, 3}),
                     ChunkBytes(kFliLc, LineDeltaPayload(0, 1, {1, 0, 1, 8}))}));
  EXPECT_EQ(Changed(rig), "0=8 ");
  Decode(rig, FrameBytes({ChunkBytes(kFliCopy, Bytes(64'000, 2))}));
  EXPECT_EQ(Changed(rig, 2), "");
  // Builds on the 2s of the copy before: the pixels after the first ten must keep them.
  Decode(rig, FrameBytes({ChunkBytes(kFliCopy, Bytes(10, 9))}));
  EXPECT_EQ(Changed(rig, 2), "0=9 1=9 2=9 3=9 4=9 5=9 6=9 7=9 8=9 9=9 ")
      << "a copy cut short copies what is there";
}

TEST(DecodeFrame, TheWalkEndsAtTheCountAtTheBodyAndAtAChunkTooSmallForItsHeader) {
  // Each dot sets a pixel of its own, so the result tells which chunks were decoded.
  const Bytes dot = ChunkBytes(kFliLc, LineDeltaPayload(0, 1, {1, 0, 1, 8}));
  const Bytes dot2 = ChunkBytes(kFliLc, LineDeltaPayload(0, 1, {1, 1, 1, 9}));
  struct Case {
    const char* what;
    Bytes record;
    std::string changed;
  };
  // A count of 0xFFFF is read as -1. The size 0x1'0006 steps by 6, just its own header, so the dot
  // after it is found.
  const std::vector<Case> cases = {
      {"count below the chunks there", FrameBytes({dot, dot2}, 1), "0=8 "},
      {"count above the chunks there", FrameBytes({dot, dot2}, 30'000), "0=8 1=9 "},
      {"count 0", FrameBytes({dot}, 0), ""},
      {"negative count", FrameBytes({dot}, 0xFFFF), ""},
      {"size 0 ends the frame", FrameBytes({ChunkBytes(14, {}, 0), dot}, 2), ""},
      {"size 5 ends the frame", FrameBytes({dot, ChunkBytes(14, {}, 5), dot2}, 3), "0=8 "},
      {"only the low 16 bits of the size count", FrameBytes({ChunkBytes(14, {}, 0x1'0006), dot}), "0=8 "},
      {"a chunk larger than the body is cut to it",
       FrameBytes({ChunkBytes(kFliLc, LineDeltaPayload(0, 1, {1, 0, 1, 8}), 900)}), "0=8 "},
  };
  for (const Case& c : cases) {
    EngineRig rig;
    Decode(rig, c.record);
    EXPECT_EQ(Changed(rig), c.changed) << c.what;
  }
}

TEST(DecodeFrame, WaitsForTheRetraceOncePerFrameWithThePaletteFlag) {
  EngineRig rig;
  // Starts part way into a retrace period, so the wait has to run to the period's end. The frames
  // hold no chunks, which leaves the wait alone to move the clock.
  rig.host.simulatedClock().Advance(std::chrono::milliseconds(5));
  Decode(rig, FrameBytes({}, 0), PaletteFlag::Set);
  EXPECT_EQ(rig.Now(), platform::kRetracePeriod);
  Decode(rig, FrameBytes({}, 0), PaletteFlag::Clear);
  EXPECT_EQ(rig.Now(), platform::kRetracePeriod);
}

TEST(DefaultColorMap, StartsWithAGreyRampFromBlackToWhite) {
  const ColorMap map = DefaultColorMap();
  EXPECT_EQ(Bytes(map.begin(), map.begin() + 3), (Bytes{0, 0, 0}));
  EXPECT_EQ(Bytes(map.begin() + 31 * 3, map.begin() + 32 * 3), (Bytes{63, 63, 63}));
  for (std::size_t i = 1; i < 32; ++i) EXPECT_GT(map[i * 3], map[(i - 1) * 3]);
  // Entry 63 ends the second ramp: its level is 31 * 63 / 31 = 63, in red only.
  EXPECT_EQ(Bytes(map.begin() + 63 * 3, map.begin() + 64 * 3), (Bytes{63, 0, 0}));
  EXPECT_LE(*std::max_element(map.begin(), map.end()), 63);
}

}  // namespace
}  // namespace viewer
