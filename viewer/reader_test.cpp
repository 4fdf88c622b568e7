/*
 * Checks the reader against FLI files built byte by byte, and the texts of the status codes. The
 * file tests write their bytes through an EngineRig and pass the name to OpenAnimation, whose
 * handle then goes to ReadFrame, SeekFile or TellFile. Open handles are counted as well, since a
 * rejected file must be closed by the reader and an accepted one by its caller. The piece rule is
 * tested on ReadPieces with stubs for the read, which lets a test see each piece's size and choose
 * how it ends.
 */
#include "viewer/reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/viewer/engine_rig.h"

namespace viewer {
namespace {

using testing::Bytes;
using testing::ChunkBytes;
using testing::Concat;
using testing::EngineRig;
using testing::FliHeaderBytes;
using testing::FrameBytes;
using testing::Prefix;

// A frame whose body is exactly `bodyBytes` long: a copy chunk of colour 9 (cut short below
// 64,006 bytes), then an unknown chunk filling the rest.
Bytes FrameOfBody(std::size_t bodyBytes) {
  // The 6 is a chunk's own header. For 60,000 the copy chunk holds 59,994 bytes and is the whole
  // body; for 65,513 it takes 64,006 and the filler carries 1,501. `bodyBytes` must be at least 6
  // and not 64,007 to 64,011, where the filler's unsigned length would wrap.
  const Bytes copy = ChunkBytes(16, Bytes(std::min<std::size_t>(64'000, bodyBytes - 6), 9));
  if (copy.size() == bodyBytes) return FrameBytes({copy});
  return FrameBytes({copy, ChunkBytes(14, Bytes(bodyBytes - copy.size() - 6, 0))});
}

TEST(OpenAnimation, ChecksTheHeaderAndClosesWhatItRejects) {
  struct Case {
    const char* what;
    Bytes file;
    std::int16_t result;  // > 0 for a handle
  };
  // 127 bytes is one short of the 128-byte header. The width of 640 is there to show that opening
  // does not depend on the width.
  const std::vector<Case> cases = {
      {"good", FliHeaderBytes(1, 5), 1},
      {"width 640", FliHeaderBytes(1, 5, 0xAF11, 640), 1},
      {"127 header bytes", Prefix(FliHeaderBytes(1, 5), 127), FliErrWrongType},
      {"empty", Bytes{}, FliErrWrongType},
      {"later format", FliHeaderBytes(1, 5, 0xAF12), FliErrWrongType},
      {"magic byte-swapped", FliHeaderBytes(1, 5, 0x11AF), FliErrWrongType},
  };
  for (const Case& c : cases) {
    EngineRig rig;
    FliHeader header;
    const std::int16_t result = OpenAnimation(rig.engine.hardware, rig.Write("a.fli", c.file), header);
    if (c.result > 0) {
      ASSERT_GT(result, 0) << c.what;
      EXPECT_EQ(header.frameCount, 1);
      EXPECT_EQ(header.speed, 5);
      // The header takes 128 bytes, so a fresh handle stands at the first frame record.
      EXPECT_EQ(TellFile(rig.engine.hardware, result), 128) << c.what;
      CloseFile(rig.engine.hardware, result);
    } else {
      EXPECT_EQ(result, c.result) << c.what;
    }
    // Holds on both paths: the accepted handle was closed just above, the rejected one inside
    // OpenAnimation.
    EXPECT_EQ(rig.files.OpenCount(), 0) << c.what;
  }
}

TEST(OpenAnimation, ANameThatCannotBeOpenedIsNotFound) {
  EngineRig rig;
  FliHeader header;
  // A file that is not there, an empty name and a folder all give the same status.
  for (const std::string& name : {std::string("missing.fli"), std::string(""), rig.folder.path().string()}) {
    EXPECT_EQ(OpenAnimation(rig.engine.hardware, name, header), FliErrNotFound) << name;
  }
  EXPECT_EQ(rig.files.OpenCount(), 0);
}

TEST(ReadFrame, GivesEachStatusWhereTheRecordCallsForIt) {
  struct Case {
    const char* what;
    Bytes records;
    FliStatus status;
    bool decoded;  // the copy chunk's colour 9 reached the picture
  };
  const Bytes copy = FrameBytes({ChunkBytes(16, Bytes(64'000, 9))});
  // A stated size includes the 16-byte header: 15 gives a body of -1 and is refused as a block
  // that cannot be had. 0x8000'0000 reads as a negative 32-bit size, and the check widens it
  // before subtracting so that it cannot overflow. The cut record keeps 3,016 bytes, 16 of header
  // and 3,000 of the 5,000 stated.
  const std::vector<Case> cases = {
      {"a copy frame", copy, FliOk, true},
      {"size 16, no body", FrameBytes({}), FliOk, false},
      {"size 15", FrameBytes({}, 0, 15), FliErrNoMemory, false},
      {"size 0", FrameBytes({}, 0, 0), FliErrNoMemory, false},
      {"size beyond 2 GiB, negative", FrameBytes({}, 0, 0x8000'0000), FliErrNoMemory, false},
      {"body of 65,512 bytes", FrameOfBody(65'512), FliOk, true},
      {"body of 65,513 bytes", FrameOfBody(65'513), FliErrNoMemory, false},
      {"body of 60,000 bytes", FrameOfBody(60'000), FliOk, true},
      {"5,000 body bytes stated, 3,000 there", Prefix(FrameBytes({ChunkBytes(14, Bytes(4'994, 0))}), 3'016),
       FliErrTruncated, false},
      {"frame magic wrong", FrameBytes({ChunkBytes(16, Bytes(64'000, 9))}, 1, -1, 0xF1FB), FliErrDamaged,
       false},
      {"8 header bytes", Bytes(8, 0), FliErrTruncated, false},
      {"end of the file", Bytes{}, FliErrTruncated, false},
  };
  // Bodies decoded where the file read them ahead, and read into a block of their own when a
  // read-ahead of 1,024 bytes cannot hold them.
  for (const std::size_t readAhead : {platform::dos::ReadAhead::kMostBytes, std::size_t{1'024}}) {
    for (const Case& c : cases) {
      EngineRig rig;
      // The read-ahead size is fixed when the file services are made, so each case has its own in
      // place of the rig's.
      platform::dos::FileServices files({}, readAhead);
      Hardware hardware{.machine = rig.machine, .host = rig.host, .files = files};
      const std::string what = std::string(c.what) + ", read-ahead " + std::to_string(readAhead);
      FliHeader header;
      const std::int16_t handle =
          OpenAnimation(hardware, rig.Write("a.fli", Concat({FliHeaderBytes(1, 5), c.records})), header);
      ASSERT_GT(handle, 0);
      // Colour 3 everywhere first, so that a 9 at the corner can only come from the decoded copy
      // chunk. This writer is a temporary and is gone before the next line makes the one the
      // screen uses.
      platform::PictureWrite(rig.machine.vga).pixels().fill(3);
      const platform::PictureWrite write(rig.machine.vga);
      Screen screen = DisplayScreen(rig.engine, write);
      EXPECT_EQ(ReadFrame(hardware, handle, screen, PaletteFlag::Clear), c.status) << what;
      EXPECT_EQ(rig.Pixel(0, 0), c.decoded ? 9 : 3) << what;
      if (c.status == FliOk) {
        // The whole record must be consumed on either path, or the next ReadFrame would start
        // inside it.
        EXPECT_EQ(TellFile(hardware, handle), std::int32_t(128 + c.records.size())) << what;
      }
      EXPECT_EQ(hardware.files.OpenCount(), 1) << "the reader leaves the handle open: " << what;
    }
  }
}

TEST(ReadInPieces, ReadsInPiecesOf49152BytesAndTheRest) {
  struct Case {
    std::size_t count;
    std::vector<std::size_t> pieces;
  };
  // 98,305 is two full pieces and one byte over; a count of 0 must make no read call at all.
  const Case cases[] = {
      {60'000, {49'152, 10'848}}, {49'152, {49'152}}, {98'305, {49'152, 49'152, 1}}, {0, {}}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> destination(c.count);
    std::vector<std::size_t> pieces;
    // The stub notes the size asked for and reports the piece as read in full, so the loop runs to
    // its end.
    const std::int32_t total = ReadPieces(destination, [&pieces](std::span<std::uint8_t> piece) {
      pieces.push_back(piece.size());
      return platform::dos::TransferResult{piece.size()};
    });
    EXPECT_EQ(total, std::int32_t(c.count));
    EXPECT_EQ(pieces, c.pieces) << c.count;
  }
}

TEST(ReadInPieces, StopsAtAShortPieceAndAtAnError) {
  std::vector<std::uint8_t> destination(120'000);
  int calls = 0;
  // 100 bytes of the 49,152 asked for is a short piece: the total is 100 and no second call
  // follows.
  EXPECT_EQ(ReadPieces(destination,
                       [&calls](std::span<std::uint8_t>) {
                         ++calls;
                         return platform::dos::TransferResult{100};
                       }),
            100);
  EXPECT_EQ(calls, 1);
  // The error comes with the first piece and a count of 0. Only the last piece, 21,696 of the
  // 120,000 bytes, would bring a count, and it must not be reached.
  EXPECT_EQ(ReadPieces(destination,
                       [](std::span<std::uint8_t> piece) {
                         return platform::dos::TransferResult{piece.size() == 49'152 ? 0u : piece.size(),
                                                              platform::dos::DosError::IoError};
                       }),
            0);
}

TEST(SeekFile, CountsFromTheStartOrFromHere) {
  EngineRig rig;
  FliHeader header;
  const std::int16_t handle =
      OpenAnimation(rig.engine.hardware, rig.Write("a.fli", FliHeaderBytes(0, 0)), header);
  ASSERT_GT(handle, 0);
  // From 10, five on is 15; 100 back from there would be -85, before the start of the file, which
  // is refused with -1.
  EXPECT_EQ(SeekFile(rig.engine.hardware, handle, 10, SeekMethod::FromStart), 10);
  EXPECT_EQ(SeekFile(rig.engine.hardware, handle, 5, SeekMethod::FromCurrent), 15);
  EXPECT_EQ(SeekFile(rig.engine.hardware, handle, -100, SeekMethod::FromCurrent), -1);
  CloseFile(rig.engine.hardware, handle);
  EXPECT_EQ(TellFile(rig.engine.hardware, handle), -1) << "a closed handle";
}

TEST(FliStatusMessage, WordsEveryCodeAndNothingElse) {
  // The texts are compared letter for letter, and the viewer flow tests expect some of them too,
  // so a change of wording has to be made in both. FliOk and an unassigned code such as -11 give
  // an empty text, on which ReportStatus leaves out its message line.
  EXPECT_EQ(FliStatusMessage(FliErrUnclassified), "Unclassified error.");
  EXPECT_EQ(FliStatusMessage(FliErrNotFound), "File specified dosen't exist");
  EXPECT_EQ(FliStatusMessage(FliErrTruncated), "Not all of file is there");
  EXPECT_EQ(FliStatusMessage(FliErrSeek), "Error during file seek");
  EXPECT_EQ(FliStatusMessage(FliOk), "");
  EXPECT_EQ(FliStatusMessage(-11), "");
}

}  // namespace
}  // namespace viewer
