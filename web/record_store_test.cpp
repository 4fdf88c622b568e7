/*
 * Checks the record store and the session folders against real files in a scratch folder. The
 * first four tests put a file in a source folder, hand `Collect` a claim with its name and size,
 * and compare the result with what then lies in the records folder. The last two load files from a
 * kit, make a session folder of them, look at what it holds and remove it again.
 */
#include "web/record_store.h"

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/application/stand_in_kit.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/web/record_name.h"
#include "tests/support/web/server_process.h"
#include "web/session_folder.h"

namespace web {
namespace {

namespace fs = std::filesystem;

// Members are set in the order they are declared, so `scratch_` must stay first: the three paths
// are built from it. Only the session folder is created here; the records folder is left for the
// store to make.
class RecordStoreTest : public ::testing::Test {
 protected:
  test_support::ScratchFolder scratch_;
  fs::path root_ = scratch_.path();
  fs::path records_ = root_ / "records";
  fs::path session_ = root_ / "session";
  RecordStoreTest() { fs::create_directory(session_); }
};

TEST_F(RecordStoreTest, KeepsTheClaimedRecordUnderAFreshName) {
  RecordStore store(records_.string());
  ASSERT_TRUE(store.ok()) << store.problem();
  scratch_.Write("session/qorv.mus", "\"Handle: Reed\"\r\n");
  scratch_.Write("session/qorv.art", "");  // chosen, then declined
  // The size is 16: 14 characters with the quotes, then CR and LF. The empty qorv.art beside it is
  // not claimed, so it must not turn up among the records.
  const Collected collected = store.Collect(session_.string(), {"qorv.mus", 16}, 1024);
  EXPECT_EQ(collected.problem, "");
  EXPECT_TRUE(testing::IsRecordName(collected.name)) << collected.name;
  EXPECT_NE(collected.name.find("-musician-"), std::string::npos);
  EXPECT_EQ(testing::FilesIn(records_.string()), std::vector<std::string>{collected.name});
  EXPECT_EQ(scratch_.Read("records/" + collected.name), "\"Handle: Reed\"\r\n");
  EXPECT_EQ(collected.bytes, "\"Handle: Reed\"\r\n");
}

// What the program did not say it closed whole is no record: another size, another file, a
// link, a pipe, or more than the limit.
TEST_F(RecordStoreTest, RefusesWhatIsNotTheClaimedPlainRecord) {
  RecordStore store(records_.string());
  scratch_.Write("elsewhere", "secret");
  fs::create_symlink(root_ / "elsewhere", session_ / "qorv.art");
  ASSERT_EQ(mkfifo((session_ / "qorv.pgm").c_str(), 0600), 0);
  scratch_.Write("session/qorv.mus", std::string(1025, 'x'));
  // Each claim should fail for one reason only. The link's target holds 6 bytes and the pipe
  // reports 0, so their sizes give no ground for refusal; 1025 is the true size but over the limit
  // of 1024, while 1000 is under the limit but not the size; qorvapp.ans is not in `kRecordFiles`.
  for (const RecordClaim claim :
       {RecordClaim{"qorv.art", 6}, RecordClaim{"qorv.pgm", 0}, RecordClaim{"qorv.mus", 1025},
        RecordClaim{"qorv.mus", 1000}, RecordClaim{"qorvapp.ans", 0}}) {
    const Collected collected = store.Collect(session_.string(), claim, 1024);
    EXPECT_EQ(collected.name, "") << claim.fileName;
    EXPECT_NE(collected.problem, "") << claim.fileName;
    // These are refusals, not disk errors, so they must not ask for the session folder to stay.
    EXPECT_FALSE(collected.failed) << claim.fileName;
  }
  EXPECT_TRUE(testing::FilesIn(records_.string()).empty());
}

TEST_F(RecordStoreTest, NeverReplacesARecordWhoseNameIsTaken) {
  // Each call of the namer uses up one entry: the first record takes "taken.art", the second is
  // offered it again, meets EEXIST and gets "fresh.art". A fourth call would find the list empty.
  std::vector<std::string> names = {"taken.art", "taken.art", "fresh.art"};
  RecordStore store(records_.string(), [&names](const RecordFile&) {
    std::string name = names.front();
    names.erase(names.begin());
    return name;
  });
  scratch_.Write("session/qorv.art", "first");
  EXPECT_EQ(store.Collect(session_.string(), {"qorv.art", 5}, 1024).name, "taken.art");
  // The kept record is a hard link to this same file, so writing over it in place would change
  // "taken.art" too; removing it first gives the second record a file of its own.
  fs::remove(session_ / "qorv.art");
  scratch_.Write("session/qorv.art", "second");
  EXPECT_EQ(store.Collect(session_.string(), {"qorv.art", 6}, 1024).name, "fresh.art");
  EXPECT_EQ(scratch_.Read("records/taken.art"), "first");
  EXPECT_EQ(scratch_.Read("records/fresh.art"), "second");
}

// Across file systems a link cannot be made: the record is copied in under a temporary name.
TEST_F(RecordStoreTest, CopiesAcrossFileSystems) {
  struct stat here {
  }, there{};
  if (stat(root_.c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev) {
    GTEST_SKIP() << "/dev/shm is not another file system here";
  }
  // The source folder object and the store are both gone when the lambda returns, so the checks
  // below look at the copy alone.
  const Collected collected = [&] {
    const test_support::ScratchFolder elsewhere(test_support::WorkIn::Unchanged, "/dev/shm");
    elsewhere.Write("qorv.pgm", "record");
    RecordStore store(records_.string());
    return store.Collect(elsewhere.path().string(), {"qorv.pgm", 6}, 1024);
  }();
  ASSERT_NE(collected.name, "") << collected.problem;
  EXPECT_EQ(testing::FilesIn(records_.string()), std::vector<std::string>{collected.name});
  EXPECT_EQ(scratch_.Read("records/" + collected.name), "record");
}

TEST_F(RecordStoreTest, SessionFoldersHoldOnlyTheFiveScreensAndAreFoundAfterACrash) {
  KitFiles screens;
  std::string error;
  ASSERT_TRUE(LoadKitScreens(QORV_SOURCE_ROOT "/kit", screens, error)) << error;
  const std::string folder = MakeSessionFolder(root_.string(), screens, error);
  ASSERT_FALSE(folder.empty()) << error;
  EXPECT_EQ(testing::FilesIn(folder), (std::vector<std::string>{"qorvapp.ans", "qorvbar.ans", "qorvdone.ans",
                                                                "qorvend.ans", "qorvstrt.ans"}));
  EXPECT_EQ(application::testing::ReadFile(folder + "/qorvbar.ans"),
            application::testing::ReadFile(QORV_SOURCE_ROOT "/kit/qorvbar.ans"));
  // The fixture's own "session" folder lies in the same root and must not be counted as a
  // leftover.
  EXPECT_EQ(LeftoverSessionFolders(root_.string()), std::vector<std::string>{folder});
  RemoveSessionFolder(folder);
  EXPECT_FALSE(fs::exists(folder));
  // The root itself holds no screens, so loading from it must fail and name a missing one.
  EXPECT_FALSE(LoadKitScreens(root_.string(), screens, error));
  EXPECT_NE(error.find("qorvstrt.ans"), std::string::npos);
}

// The viewer's folder: the intro and the kit's FLI files in any case, nothing else of the kit
// and nothing a link or a folder there names.
TEST_F(RecordStoreTest, ViewerFoldersHoldTheIntroAndTheKitsAnimationsOnly) {
  const fs::path kit = root_ / "kit";
  fs::create_directory(kit);
  for (const char* name : {"play.dat", "B.FLI", "a.fli", "qorvbar.ans", "notes.txt", ".fli"}) {
    // Each file holds its own name, so the content check below can tell that B.FLI was not mixed
    // up with another.
    application::testing::WriteFile((kit / name).string(), name);
  }
  // Both names end in .fli, so the ending alone would let them in; they must be left out for being
  // a folder and a link.
  fs::create_directory(kit / "folder.fli");
  fs::create_symlink(kit / "notes.txt", kit / "link.fli");
  KitFiles animations;
  std::string error;
  ASSERT_TRUE(LoadKitAnimations(kit.string(), animations, error)) << error;
  const std::string folder = MakeSessionFolder(root_.string(), animations, error);
  ASSERT_FALSE(folder.empty()) << error;
  // In byte order capitals come before small letters, so B.FLI stands ahead of a.fli. The bare
  // ".fli" is expected to be left out.
  EXPECT_EQ(testing::FilesIn(folder), (std::vector<std::string>{"B.FLI", "a.fli", "play.dat"}));
  EXPECT_EQ(application::testing::ReadFile(folder + "/B.FLI"), "B.FLI");
  RemoveSessionFolder(folder);

  // Animations are still there, but without the intro the load must fail as a whole.
  fs::remove(kit / "play.dat");
  KitFiles none;
  EXPECT_FALSE(LoadKitAnimations(kit.string(), none, error));
  EXPECT_NE(error.find("play.dat"), std::string::npos) << error;
}

}  // namespace
}  // namespace web
