/*
 * Runs the tool in-process on small FLI files built byte by byte in a scratch folder, and checks
 * its output, its messages and its exit status. Most tests pass TwoFrames through Write and give
 * the path to RunOn, which leaves both streams in the fixture for the checks. Without its ring
 * frame the same file promises three records and holds two, which gives the tests a failure at
 * record 3.
 */
#include "tools/flidump/flidump.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "tests/support/scratch_folder.h"
#include "tests/support/viewer/fli_bytes.h"

namespace flidump {
namespace {

using viewer::testing::Bytes;
using viewer::testing::ChunkBytes;
using viewer::testing::Concat;
using viewer::testing::FliHeaderBytes;
using viewer::testing::FrameBytes;
using viewer::testing::PixelFrame;

class FlidumpTest : public ::testing::Test {
 protected:
  // Each call writes the same a.fli, so a test has one such file at a time.
  std::string Write(const Bytes& bytes) {
    const std::string path = folder.PathOf("a.fli");
    viewer::testing::WriteFile(path, bytes);
    return path;
  }
  int RunOn(std::vector<std::string> arguments) {
    // Emptied first, so that the checks after a second run in one test see that run alone.
    out.str("");
    err.str("");
    return flidump::Run(arguments, out, err);
  }

  test_support::ScratchFolder folder;
  std::ostringstream out;
  std::ostringstream err;
};

// Two frames and the ring frame: a colour chunk with pixel (3, 0), pixel (4, 0), back to (3, 0).
Bytes TwoFrames(bool ringFrame = true) {
  const Bytes first =
      FrameBytes({ChunkBytes(11, {1, 0, 1, 1, 10, 20, 30}), ChunkBytes(12, {0, 0, 1, 0, 1, 3, 1, 5})});
  return Concat(
      {FliHeaderBytes(2, 5), first, PixelFrame(4, 0, 6), ringFrame ? PixelFrame(3, 0, 5) : Bytes{}});
}

TEST_F(FlidumpTest, ListsTheHeaderEveryRecordAndTheStatus) {
  EXPECT_EQ(RunOn({Write(TwoFrames())}), 0);
  // Sizes count the headers: record 1 is 16 for the frame, 6 + 7 for the colours and 6 + 8 for the
  // pixels, 43 in all; the others are 16 + 6 + 8 = 30.
  EXPECT_EQ(out.str(),
            "frames 2 width 320 height 200 speed 5\n"
            "1 size 43 chunks 11,12 status 0\n"
            "2 size 30 chunks 12 status 0\n"
            "3 size 30 chunks 12 status 0\n"
            "status 0\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(FlidumpTest, AFailingRecordEndsTheListWithItsStatusAndExitStatusOne) {
  EXPECT_EQ(RunOn({Write(TwoFrames(false))}), 1);
  // The file ends where record 3 should start, so not even its header can be read and dashes stand
  // for size and chunks.
  EXPECT_NE(out.str().find("3 size - chunks - status -8\nstatus -8\n"), std::string::npos) << out.str();
  EXPECT_EQ(err.str(),
            "flidump: " + folder.PathOf("a.fli") + ": record 3: status -8: Not all of file is there\n");
}

TEST_F(FlidumpTest, AFileThatCannotBeReadIsStatusThreeOrFive) {
  EXPECT_EQ(RunOn({folder.PathOf("missing.fli")}), 1);
  EXPECT_NE(err.str().find("status -3: File specified dosen't exist"), std::string::npos);
  // FLI files carry the type number 0xAF11; this header is whole but has another one.
  EXPECT_EQ(RunOn({Write(FliHeaderBytes(2, 5, 0xAF12))}), 1);
  EXPECT_NE(err.str().find("status -5: File is not the right type"), std::string::npos);
  EXPECT_EQ(out.str(), "");
}

TEST_F(FlidumpTest, RawWritesEachRecordsPictureAndColourMap) {
  EXPECT_EQ(RunOn({"--raw", Write(TwoFrames())}), 0);
  const std::string raw = out.str();
  ASSERT_EQ(raw.size(), 3u * (64'000 + 768));
  // `k` counts from 0, so record(2) is the ring frame.
  auto record = [&raw](int k) { return raw.substr(std::size_t(k) * 64'768, 64'768); };
  EXPECT_EQ(record(0)[3], 5);
  EXPECT_EQ(record(0)[4], 0);
  EXPECT_EQ(record(1)[4], 6);
  // The colour map follows the picture, three bytes a colour. Colour 1 was set by the first frame
  // only and must still be there two records later.
  EXPECT_EQ(record(2).substr(64'000 + 3, 3), std::string("\x0a\x14\x1e"));
  // Pixel 4 keeps the 6 from the second frame, which shows that the picture is carried from record
  // to record.
  EXPECT_EQ(record(2).substr(0, 64'000 + 3), std::string(64'000 + 3, '\0').replace(3, 2, "\x05\x06"));
}

TEST_F(FlidumpTest, LoopsDecodesTheFirstFrameThenPassesOverTheRest) {
  EXPECT_EQ(RunOn({"--loops", "3", Write(TwoFrames())}), 0);
  // One first frame and 3 passes over 2 records make 7. The rate differs from run to run, so only
  // the text before it is compared.
  EXPECT_EQ(out.str().substr(0, 13), "frames 7\nfps ");
  EXPECT_EQ(RunOn({"--loops", "1", Write(TwoFrames(false))}), 1);
  EXPECT_NE(err.str().find("record 3: status -8"), std::string::npos);
}

// Each wrong command line says what is wrong with it, then the usage.
TEST_F(FlidumpTest, WrongArgumentsSayWhatIsWrongAndGiveTheUsage) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "wrong number of arguments"},
      {{"--loops", "x", "a.fli"}, "--loops needs a count of passes"},
      {{"--loops", "-1", "a.fli"}, "--loops needs a count of passes"},
      {{"--loops"}, "--loops needs a count of passes"},
      {{"--loops", "3"}, "wrong number of arguments"},
      {{"a.fli", "b.fli"}, "wrong number of arguments"},
      {{"--raw"}, "wrong number of arguments"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"-x", "a.fli"}, "unknown option -x"},
      {{"--raw", "--", "a.fli", "b.fli"}, "wrong number of arguments"},
  };
  for (const auto& [arguments, problem] : cases) {
    // Status 2 sets a wrong command line apart from a file that fails, which gives 1.
    EXPECT_EQ(RunOn(arguments), 2);
    EXPECT_EQ(err.str(), "flidump: " + problem + "\nusage: flidump [--raw | --loops K] FILE\n");
  }
}

}  // namespace
}  // namespace flidump
