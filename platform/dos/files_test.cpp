/*
 * Drives FileServices against real files, FIFOs, sockets and links in scratch folders and compares
 * its results with what POSIX leaves on disk. A typical test opens a name, takes the handle from
 * the OpenResult, passes it to Read, Write, Seek, Truncate or Close, and then checks the DosError,
 * the LastFailure record or the file's contents. Tables of cases run one body over many inputs,
 * with pointers to member functions where several ways of opening must agree. The later tests
 * reach the ReadAhead behind a handle and check it against a plain model of the file's position
 * and bytes. Some tests rely on Linux's /proc, on errno texts or on the process not being root.
 */
#include "platform/dos/files.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/dos_names.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;

// A view, not a copy: the text has to outlive the span, as the string literals passed here do. The
// length comes from the string_view, so a literal's closing NUL is not written.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// GoogleTest builds a new fixture for each test, so handles start again at 5 and no failure record
// carries over. `files` is declared after `folder` and so is destroyed first, which closes its
// descriptors before the folder object goes.
struct FilesTest : ::testing::Test {
  test_support::ScratchFolder folder;
  FileServices files;

  void SetUp() override {
    fs::create_directory(folder.path() / "sub");
    // Ten digits, each equal to its own offset, so a wrong position shows directly in the text
    // that is read.
    folder.Write("plain.txt", "0123456789");
  }
};

TEST(ErrorFromErrnoTest, MapsEachErrnoToItsDosKind) {
  struct Case {
    int error;
    FailedCall call;
    DosError expected;
  };
  // ELOOP, ENXIO and ENODEV have other results here than from a failed open: OpenError turns those
  // three into AccessDenied before this table is asked, so only the bare mapping gives IoError or
  // NoSuchUnit. ENOENT, ENOSPC and EDQUOT are listed twice because their kind depends on whether a
  // file was being created.
  const std::vector<Case> cases = {
      {0, FailedCall::Other, DosError::None},
      {ENOENT, FailedCall::Other, DosError::FileNotFound},
      {ENOENT, FailedCall::Create, DosError::PathNotFound},
      {ENOTDIR, FailedCall::Other, DosError::PathNotFound},
      {EACCES, FailedCall::Create, DosError::AccessDenied},
      {EPERM, FailedCall::Other, DosError::AccessDenied},
      {EISDIR, FailedCall::Other, DosError::AccessDenied},
      {ETXTBSY, FailedCall::Other, DosError::SharingViolation},
      {EAGAIN, FailedCall::Other, DosError::SharingViolation},
      {EMFILE, FailedCall::Create, DosError::TooManyFiles},
      {ENFILE, FailedCall::Other, DosError::TooManyFiles},
      {ENOSPC, FailedCall::Create, DosError::TooManyFiles},
      {EDQUOT, FailedCall::Create, DosError::TooManyFiles},
      {ENOSPC, FailedCall::Other, DosError::DiskFull},
      {EDQUOT, FailedCall::Other, DosError::DiskFull},
      {EFBIG, FailedCall::Other, DosError::DiskFull},
      {EBADF, FailedCall::Other, DosError::InvalidHandle},
      {EROFS, FailedCall::Create, DosError::WriteProtected},
      {EIO, FailedCall::Other, DosError::IoError},
      {ENXIO, FailedCall::Other, DosError::NoSuchUnit},
      {ENODEV, FailedCall::Create, DosError::NoSuchUnit},
      {ENOMEDIUM, FailedCall::Other, DosError::NotReady},
      {EMEDIUMTYPE, FailedCall::Create, DosError::UnknownMedia},
      {ELOOP, FailedCall::Other, DosError::IoError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorFromErrno(c.error, c.call), c.expected)
        << "errno " << c.error << (c.call == FailedCall::Create ? " creating" : "");
  }
}

// POSIX gives ENOENT both for a missing file and for a missing folder; the two kinds expected here
// differ because OpenError looks for the directory part of the name. A regular file in the place
// of a folder gives ENOTDIR, which is PathNotFound without that look.
TEST_F(FilesTest, OpeningFailuresGiveTheirDosKinds) {
  struct Case {
    const char* what;
    OpenResult (FileServices::*open)(const std::string&);
    std::string name;
    DosError expected;
  };
  // The directory cases reach AccessDenied by two routes: opening one for writing or creating over
  // it fails with EISDIR, while OpenReadOnly sees from stat that it is not a regular file and does
  // not open it.
  const std::vector<Case> cases = {
      {"read a missing file", &FileServices::OpenReadOnly, "missing.fli", DosError::FileNotFound},
      {"read in a missing directory", &FileServices::OpenReadOnly, "nodir/x.fli", DosError::PathNotFound},
      {"write a missing file", &FileServices::OpenForWriting, "missing.art", DosError::FileNotFound},
      {"write in a missing directory", &FileServices::OpenForWriting, "nodir/q.art", DosError::PathNotFound},
      {"create in a missing directory", &FileServices::Create, "nodir/q.art", DosError::PathNotFound},
      {"create under a file", &FileServices::Create, "plain.txt/q.art", DosError::PathNotFound},
      {"read under a file", &FileServices::OpenReadOnly, "plain.txt/q.art", DosError::PathNotFound},
      {"create over a directory", &FileServices::Create, "sub", DosError::AccessDenied},
      {"write a directory", &FileServices::OpenForWriting, "sub", DosError::AccessDenied},
      {"read a directory", &FileServices::OpenReadOnly, "sub", DosError::AccessDenied},
  };
  for (const Case& c : cases) {
    const OpenResult result = (files.*c.open)(folder.PathOf(c.name));
    EXPECT_EQ(result.error, c.expected) << c.what;
    // A failed open hands back 0, which is below the first file handle, so using it by mistake
    // gives InvalidHandle and touches no file.
    EXPECT_EQ(result.handle, 0) << c.what;
  }
  EXPECT_EQ(files.OpenCount(), 0);
}

// Only regular files: an open never waits for the other end of a FIFO (it would hang here),
// and no device, socket or directory is taken for a file.
TEST_F(FilesTest, NothingButARegularFileIsOpened) {
  // Nothing opens the other end, so an open for writing without O_NONBLOCK would block the test
  // for good.
  ASSERT_EQ(mkfifo(folder.PathOf("fifo").c_str(), 0666), 0);
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // string::copy adds no terminator; the zeroed address and the one byte held back leave a NUL
  // after the path.
  folder.PathOf("sock").copy(address.sun_path, sizeof address.sun_path - 1);
  // bind alone creates the socket's entry in the folder; no listen or connection is needed for an
  // open to be tried on it.
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  using Open = OpenResult (FileServices::*)(const std::string&);
  // The names reach the same answer by different checks. OpenReadOnly refuses all three after its
  // stat; for writing, the FIFO without a reader and the socket fail in open with ENXIO, while
  // /dev/null opens and is refused, and closed again, after fstat.
  for (const std::string& name : {folder.PathOf("fifo"), folder.PathOf("sock"), std::string("/dev/null")}) {
    for (const Open open :
         {&FileServices::OpenReadOnly, &FileServices::OpenForWriting, &FileServices::Create}) {
      const OpenResult result = (files.*open)(name);
      EXPECT_EQ(result.error, DosError::AccessDenied) << name;
      EXPECT_EQ(result.handle, 0) << name;
      EXPECT_EQ(files.LastFailure().reason, "not a regular file") << name;
      // The name is already absolute and in normal form, so FullPath leaves it unchanged and the
      // two can be compared directly.
      EXPECT_EQ(files.LastFailure().path, name);
    }
  }
  EXPECT_EQ(files.OpenCount(), 0);
  close(listener);
}

// A handed-on folder whose record name is a link: the link is never followed for writing, so
// the file it points to (or a file it names that is not there yet) is left alone.
TEST_F(FilesTest, NothingIsWrittenThroughASymbolicLink) {
  folder.Write("target.txt", "keep");
  fs::create_symlink(folder.PathOf("target.txt"), folder.PathOf("link"));
  // With O_CREAT and no O_NOFOLLOW, opening this link would create absent.txt, which is why a link
  // to nothing is tried as well.
  fs::create_symlink(folder.PathOf("absent.txt"), folder.PathOf("dangling"));
  for (const std::string& name : {folder.PathOf("link"), folder.PathOf("dangling")}) {
    EXPECT_EQ(files.OpenForWriting(name).error, DosError::AccessDenied) << name;
    EXPECT_EQ(files.Create(name).error, DosError::AccessDenied) << name;
    // LastFailure keeps one record, overwritten by each failure, so these two checks see the
    // Create and not the OpenForWriting before it.
    EXPECT_EQ(files.LastFailure().operation, "create");
    EXPECT_EQ(files.LastFailure().reason, "a symbolic link, which is not followed");
  }
  EXPECT_EQ(folder.Read("target.txt"), "keep");
  EXPECT_FALSE(fs::exists(folder.PathOf("absent.txt")));
  // OpenReadOnly passes no O_NOFOLLOW, and its stat looks at the link's target, a regular file.
  const OpenResult read = files.OpenReadOnly(folder.PathOf("link"));
  EXPECT_EQ(read.error, DosError::None) << "reading follows links";
}

// A single Read of at most 64 bytes, enough for the short contents used here; longer contents
// would come back cut. The error is dropped, so a failed read shows up as missing text.
std::string ReadAll(FileServices& files, FileHandle handle) {
  std::uint8_t buffer[64];
  const TransferResult got = files.Read(handle, buffer);
  return std::string(buffer, buffer + got.bytes);
}

TEST_F(FilesTest, NamesToReadAreDosNamesFoundWhateverTheirCase) {
  // Now both "sub" and "Sub" match SUB. The lookup takes the first in byte order, "Sub" ('S' is
  // 0x53, 's' is 0x73), and does not go back to try the other, so the file must lie in this one.
  fs::create_directory(folder.path() / "Sub");
  folder.Write("Sub/Deep.fli", "deep");
  folder.Write("caf\u00e9.fli", "accent");
  // The root keeps its slashes and gains a backslash, so each name mixes both separators. Being
  // absolute, it is searched from "/" rather than from the current folder.
  const std::string root = FileSystemName(folder.path().string()) + "\\";
  for (const auto& [name, contents] :
       {std::pair{"SUB\\DEEP.FLI", "deep"}, std::pair{"CAF\x90.FLI", "accent"}}) {
    const OpenResult opened = files.OpenReadOnly(root + name);
    ASSERT_EQ(opened.error, DosError::None) << name;
    EXPECT_EQ(ReadAll(files, opened.handle), contents);
    EXPECT_EQ(files.Close(opened.handle), DosError::None);
  }
  // For writing, the name is only respelt with slashes and not searched for. No folder is spelt
  // SUB, so the missing part is the path and not the file.
  EXPECT_EQ(files.OpenForWriting(root + "SUB\\DEEP.FLI").error, DosError::PathNotFound)
      << "a file to write is taken as named";
}

TEST_F(FilesTest, ABareNameToReadComesFromTheKitFolderWhenTheCurrentOneHasNone) {
  const test_support::ScratchFolder kit;
  kit.Write("QORVSTRT.ANS", "from the kit");
  kit.Write("both.ans", "from the kit");
  // The current folder must be this one, since bare names are tried there before the kit. Its
  // both.ans therefore hides the one in the kit.
  const test_support::ScratchFolder work(test_support::WorkIn::Folder);
  work.Write("both.ans", "from here");
  FileServices withKit(kit.path().string());
  // The lower-case name matches nothing in the current folder; PathToRead then searches the kit
  // folder, again ignoring case, and finds the capital spelling.
  const OpenResult start = withKit.OpenReadOnly("qorvstrt.ans");
  ASSERT_EQ(start.error, DosError::None);
  EXPECT_EQ(ReadAll(withKit, start.handle), "from the kit");
  // The handle remembers the path that was really opened, so the full path has the spelling on
  // disk and not the one asked for.
  EXPECT_EQ(withKit.FullPathOf(start.handle), kit.PathOf("QORVSTRT.ANS"));
  const OpenResult both = withKit.OpenReadOnly("both.ans");
  EXPECT_EQ(ReadAll(withKit, both.handle), "from here");
  EXPECT_EQ(withKit.OpenReadOnly("sub\\qorvstrt.ans").error, DosError::PathNotFound) << "only bare names";
  // A name without a slash has no directory part to be missing, hence FileNotFound here and
  // PathNotFound on the line before.
  EXPECT_EQ(withKit.OpenForWriting("qorvstrt.ans").error, DosError::FileNotFound) << "never for writing";
}

TEST_F(FilesTest, ReadOnlyFileRefusesWriting) {
  // Root passes the permission check, so both opens below would succeed and the test would fail
  // for no fault of the services.
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  chmod(folder.PathOf("plain.txt").c_str(), 0444);
  EXPECT_EQ(files.OpenForWriting(folder.PathOf("plain.txt")).error, DosError::AccessDenied);
  EXPECT_EQ(files.Create(folder.PathOf("plain.txt")).error, DosError::AccessDenied);
  // Create asks for O_TRUNC, but an open that is refused does not empty the file.
  EXPECT_EQ(folder.Read("plain.txt"), "0123456789");
}

TEST_F(FilesTest, CreateEmptiesAndOpenForWritingKeepsTheContents) {
  const OpenResult kept = files.OpenForWriting(folder.PathOf("plain.txt"));
  ASSERT_EQ(kept.error, DosError::None);
  EXPECT_GE(kept.handle, 5) << "handles 0-4 are the standard devices";
  EXPECT_EQ(files.Write(kept.handle, Bytes("ab")).bytes, 2u);
  EXPECT_EQ(files.Close(kept.handle), DosError::None);
  // Writing starts at position 0 and replaces bytes in place: "ab" covers "01" and the other eight
  // stay.
  EXPECT_EQ(folder.Read("plain.txt"), "ab23456789");

  const OpenResult emptied = files.Create(folder.PathOf("plain.txt"));
  ASSERT_EQ(emptied.error, DosError::None);
  EXPECT_EQ(files.Close(emptied.handle), DosError::None);
  EXPECT_EQ(folder.Read("plain.txt"), "");
}

TEST_F(FilesTest, ReadSeekWriteAndTruncateWorkOnOneFile) {
  const OpenResult opened = files.OpenReadOnly(folder.PathOf("plain.txt"));
  ASSERT_EQ(opened.error, DosError::None);
  std::uint8_t buffer[4];
  // Ten bytes less three is position 7, which leaves "789" for a buffer of four.
  EXPECT_EQ(files.Seek(opened.handle, -3, SeekOrigin::End).position, 7);
  const TransferResult tail = files.Read(opened.handle, buffer);
  EXPECT_EQ(tail.bytes, 3u) << "a read at the end gives what is left";
  EXPECT_EQ(std::string(buffer, buffer + 3), "789");
  // The end of the file is no error: the read reports 0 bytes, and callers tell the end by the
  // count.
  EXPECT_EQ(files.Read(opened.handle, buffer).bytes, 0u);
  EXPECT_EQ(files.Seek(opened.handle, 2, SeekOrigin::Start).position, 2);
  // Current counts from the position the caller sees, 2 + 1 = 3, however far the file has been
  // read ahead.
  EXPECT_EQ(files.Seek(opened.handle, 1, SeekOrigin::Current).position, 3);
  // The handle is known, so this is not InvalidHandle: write fails with EBADF on a descriptor
  // opened for reading, and TransferError reports that as AccessDenied.
  EXPECT_EQ(files.Write(opened.handle, Bytes("x")).error, DosError::AccessDenied)
      << "a handle opened for reading";
  EXPECT_EQ(files.Close(opened.handle), DosError::None);

  const OpenResult writing = files.OpenForWriting(folder.PathOf("plain.txt"));
  // ftruncate does not move the file position. It is still 0 just after the open, so "new" lands
  // at the start; after four bytes written, the same steps would leave four zero bytes before it.
  EXPECT_EQ(files.Truncate(writing.handle), DosError::None);
  EXPECT_EQ(files.Write(writing.handle, Bytes("new")).bytes, 3u);
  EXPECT_EQ(files.Close(writing.handle), DosError::None);
  EXPECT_EQ(folder.Read("plain.txt"), "new");
}

TEST_F(FilesTest, WritingToAFullDiskIsDiskFull) {
  const OpenResult full = files.OpenForWriting(folder.PathOf("plain.txt"));
  ASSERT_EQ(full.error, DosError::None);
  // A limit of 4 bytes stands in for a full disk, set after the open so that only the write meets
  // it. Write's first pass puts 4 of the 11 bytes; its loop tries the other 7 and gets EFBIG,
  // which maps to DiskFull.
  const test_support::FileSizeLimit diskFull(4);
  const TransferResult result = files.Write(full.handle, Bytes("record line"));
  EXPECT_EQ(result.error, DosError::DiskFull);
  // The count of bytes already written is returned along with the error, so a caller can tell a
  // partial write from none.
  EXPECT_EQ(result.bytes, 4u);
  EXPECT_EQ(files.LastFailure().operation, "write");
  EXPECT_EQ(files.LastFailure().path, folder.PathOf("plain.txt"));
  EXPECT_EQ(files.LastFailure().reason, "File too large");
}

TEST_F(FilesTest, UnknownHandlesAreInvalid) {
  std::uint8_t buffer[1];
  // These cover both sides of each limit: -1 to 4 lie below the file handles, 5 and 19 are the
  // first and last valid numbers but not open, and 20 and 1000 lie past the table, where the range
  // check must come before the table is indexed.
  for (FileHandle handle : {-1, 0, 1, 4, 5, 19, 20, 1000}) {
    EXPECT_EQ(files.Read(handle, buffer).error, DosError::InvalidHandle) << handle;
    EXPECT_EQ(files.Write(handle, Bytes("x")).error, DosError::InvalidHandle) << handle;
    EXPECT_EQ(files.Seek(handle, 0, SeekOrigin::Start).error, DosError::InvalidHandle) << handle;
    EXPECT_EQ(files.Truncate(handle), DosError::InvalidHandle) << handle;
    EXPECT_EQ(files.Close(handle), DosError::InvalidHandle) << handle;
  }
  const OpenResult opened = files.OpenReadOnly(folder.PathOf("plain.txt"));
  EXPECT_EQ(files.Close(opened.handle), DosError::None);
  // Close empties the slot before closing the descriptor, so a second Close finds no open file and
  // cannot close a descriptor number since reused elsewhere.
  EXPECT_EQ(files.Close(opened.handle), DosError::InvalidHandle) << "closed twice";
}

TEST_F(FilesTest, FifteenFilesAtMostAndTheRestAreTooManyFiles) {
  std::vector<FileHandle> handles;
  // Of 20 handles the first 5 are the standard devices, which leaves 5 to 19, fifteen for files.
  // The same file may be opened many times, each open with its own handle.
  for (int i = 0; i < 15; ++i) {
    const OpenResult opened = files.OpenReadOnly(folder.PathOf("plain.txt"));
    ASSERT_EQ(opened.error, DosError::None) << i;
    handles.push_back(opened.handle);
  }
  EXPECT_EQ(files.OpenReadOnly(folder.PathOf("plain.txt")).error, DosError::TooManyFiles);
  EXPECT_EQ(files.Create(folder.PathOf("another.txt")).error, DosError::TooManyFiles);
  EXPECT_EQ(files.OpenCount(), 15);
  EXPECT_EQ(files.Close(handles[3]), DosError::None);
  // Adopt takes the lowest free slot. The opens filled 5, 6, 7, 8 and so on, so handles[3] is 8,
  // the only one free again.
  EXPECT_EQ(files.OpenReadOnly(folder.PathOf("plain.txt")).handle, handles[3]) << "a freed handle is reused";
}

// Reads and seeks on a read-only file of 200,000 known bytes, three times a read-ahead of 64 KB
// and held whole by the usual one, each checked against the file as plain POSIX reads and seeks
// see it.
TEST_F(FilesTest, ReadAheadKeepsEveryPositionAndResultOfThePlainFile) {
  constexpr std::int64_t kSize = 200'000;
  std::vector<std::uint8_t> contents(kSize);
  // i * 7 alone repeats after 256 bytes; i / 251 adds a slow drift so that data taken from the
  // wrong block shows. At offset 65,536, for example, the first term is 0 in a byte and the second
  // is 261, giving 5, where offset 0 holds 0.
  for (std::size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  // The length is passed along because the contents include zero bytes.
  folder.Write("big.fli", std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()));
  struct Step {
    // 'r' reads `value` bytes, 'p' reads them in place if they are read ahead; 's', 'c', 'e'
    // seek by `value` from the start, the current position, the end
    char op;
    std::int64_t value;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // Each list starts at position 0 of a newly opened file. In the case beyond the end, the seek to
  // 205,000 succeeds, the read there gives 0 bytes, and -5,001 from there is 199,999, so the last
  // read gets the single byte left.
  const std::vector<Case> cases = {
      {"frame headers and bodies across the buffer's end",
       {{'r', 128}, {'r', 16}, {'r', 65'000}, {'r', 16}, {'r', 600}}},
      {"bodies in place, or not when they pass the buffer's end",
       {{'r', 16}, {'p', 60'000}, {'r', 16}, {'p', 5'000}, {'r', 16}, {'p', 100}, {'c', -116}, {'p', 116}}},
      {"a read larger than the buffer after a small one", {{'r', 16}, {'r', 70'000}, {'r', 16}}},
      {"a read of exactly the buffer", {{'r', 65'536}, {'r', 65'536}, {'r', 1}}},
      {"short reads at the end, then nothing",
       {{'e', -10}, {'r', 16}, {'r', 16}, {'s', kSize - 3}, {'r', 100'000}}},
      {"seek back and forth within what was read ahead",
       {{'r', 100}, {'c', -50}, {'r', 10}, {'c', 1'000}, {'r', 10}, {'c', -1'110}, {'r', 5}}},
      {"seek back before the buffer and past its end",
       {{'r', 70'000}, {'r', 16}, {'c', -60'000}, {'r', 16}, {'c', 100'000}, {'r', 16}}},
      {"seek from the start into and out of the buffer",
       {{'r', 16}, {'s', 65'536}, {'r', 16}, {'s', 128}, {'r', 16}, {'s', 0}, {'r', 4}}},
      {"seek beyond the end reads nothing and tells its position",
       {{'r', 16}, {'s', kSize + 5'000}, {'r', 16}, {'c', 0}, {'c', -5'001}, {'r', 16}}},
      {"seek before the start fails and the position stays",
       {{'r', 300}, {'c', -301}, {'r', 4}, {'s', -1}, {'r', 4}, {'e', -kSize - 1}, {'r', 4}}},
      {"seek from the end, then relative to it",
       {{'r', 16}, {'e', -20}, {'r', 4}, {'c', -4}, {'r', 20}, {'e', 0}, {'r', 1}}},
  };
  // With 65,536 bytes the buffer is smaller than the file and has to be refilled; the larger
  // setting is cut down to the file's size by ReadAheadFor. Both must give the same results for
  // the same steps.
  for (const std::size_t readAhead : {std::size_t{65'536}, ReadAhead::kMostBytes}) {
    FileServices services({}, readAhead);
    for (const Case& c : cases) {
      const OpenResult opened = services.OpenReadOnly(folder.PathOf("big.fli"));
      ASSERT_EQ(opened.error, DosError::None);
      std::int64_t position = 0;
      for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        const std::string where =
            std::string(c.what) + ", step " + std::to_string(i) + ", read-ahead " + std::to_string(readAhead);
        const std::int64_t expected = std::clamp<std::int64_t>(kSize - position, 0, step.value);
        if (step.op == 'r' || step.op == 'p') {
          std::vector<std::uint8_t> buffer(static_cast<std::size_t>(step.value));
          // Points at this step's buffer for an ordinary read, or is redirected to the
          // read-ahead's own bytes for a read in place, so one comparison serves both.
          std::span<const std::uint8_t> got = buffer;
          if (step.op == 'r') {
            const TransferResult result = services.Read(opened.handle, buffer);
            ASSERT_EQ(result.error, DosError::None) << where;
            got = got.first(result.bytes);
          } else {
            // Take moves the file's position itself when it returns bytes, which is why the
            // model's position advances the same way after either kind of read.
            got = services.ReadAheadOf(opened.handle)->Take(static_cast<std::size_t>(step.value));
            if (got.empty()) continue;  // not read ahead: nothing read, and the next step shows it
          }
          ASSERT_EQ(std::int64_t(got.size()), expected) << where;
          // After a seek past the end, the position exceeds the size and the read is empty;
          // capping it keeps the iterator within contents.
          ASSERT_TRUE(std::equal(got.begin(), got.end(), contents.begin() + std::min(position, kSize)))
              << where;
          position += expected;
          continue;
        }
        const SeekOrigin origin = step.op == 's'   ? SeekOrigin::Start
                                  : step.op == 'c' ? SeekOrigin::Current
                                                   : SeekOrigin::End;
        const std::int64_t base = step.op == 's' ? 0 : step.op == 'c' ? position : kSize;
        const SeekResult result = services.Seek(opened.handle, step.value, origin);
        // A target before byte 0, such as 300 - 301 = -1, must fail. The model's position is left
        // alone, so the next read in the list proves that the real one did not move either.
        // IoError is what ErrorFromErrno gives an errno it has no case for.
        if (base + step.value < 0) {
          EXPECT_EQ(result.error, DosError::IoError) << where;
          continue;
        }
        // A target past the end is kept as it is, not pulled back to the size, as lseek allows it.
        position = base + step.value;
        ASSERT_EQ(result.error, DosError::None) << where;
        ASSERT_EQ(result.position, position) << where;
      }
      EXPECT_EQ(services.Close(opened.handle), DosError::None);
    }
  }
}

// What a read in place finds: the bytes where they lie once read ahead, nothing where they are
// not all there, nothing for files that are not read ahead; and what a peek shows of them.
TEST_F(FilesTest, ReadInPlaceServesOnlyWhatIsReadAhead) {
  // Six bytes of read-ahead on a file of ten, so "012345" can be held at once and "6789" cannot.
  FileServices services({}, 6);
  const FileHandle handle = services.OpenReadOnly(folder.PathOf("plain.txt")).handle;
  // The reference leads into the services' handle table, which does not move; it stays usable
  // while the handle is open, and Close resets what it refers to.
  ReadAhead& ahead = *services.ReadAheadOf(handle);
  EXPECT_TRUE(ahead.Take(1).empty()) << "nothing read ahead yet";
  std::uint8_t first[2];
  EXPECT_EQ(services.Read(handle, first).bytes, 2u) << "reads 0-5 ahead";
  const std::span<const std::uint8_t> peeked = ahead.Peek();
  EXPECT_EQ(std::string(peeked.begin(), peeked.end()), "2345") << "what is left of 0-5";
  // A seek by 0 from the current position moves nothing and serves to ask where the file stands.
  EXPECT_EQ(services.Seek(handle, 0, SeekOrigin::Current).position, 2) << "a peek reads nothing";
  const std::span<const std::uint8_t> middle = ahead.Take(3);
  EXPECT_EQ(std::string(middle.begin(), middle.end()), "234");
  EXPECT_TRUE(ahead.Take(2).empty()) << "only 5 is read ahead";
  // The refused Take of two bytes gave nothing, not even the one byte held, and left the position
  // at 5.
  EXPECT_EQ(services.Seek(handle, 0, SeekOrigin::Current).position, 5);
  const std::span<const std::uint8_t> last = ahead.Take(1);
  EXPECT_EQ(std::string(last.begin(), last.end()), "5");

  const FileHandle writing = services.OpenForWriting(folder.PathOf("plain.txt")).handle;
  // OpenRegular gives files opened for writing a read-ahead of size 0, so the pointer is valid but
  // there is nothing to take or peek at.
  EXPECT_TRUE(services.ReadAheadOf(writing)->Take(1).empty());
  EXPECT_TRUE(services.ReadAheadOf(writing)->Peek().empty());
  // 19 is within the range of handles; it is null because nothing is open there.
  EXPECT_EQ(services.ReadAheadOf(19), nullptr) << "no such handle";
}

// The read-ahead is a copy of the file: a file cut short while open reads as it stood when it
// was read ahead, and past that copy as it stands now; a file mapped instead would raise SIGBUS.
TEST_F(FilesTest, AFileCutShortWhileOpenReadsAsItWasReadAhead) {
  folder.Write("shrinks.fli", std::string(10'000, 'a') + std::string(10'000, 'b'));
  // The copy covers offsets 0 to 11,999: all of the 'a' bytes and the first 2,000 'b' bytes.
  FileServices services({}, 12'000);
  const FileHandle handle = services.OpenReadOnly(folder.PathOf("shrinks.fli")).handle;
  std::uint8_t byte = 0;
  // Opening reads nothing ahead, so one byte is read to fill the copy before the file is cut.
  ASSERT_EQ(services.Read(handle, {&byte, 1}).bytes, 1u);
  ASSERT_EQ(::truncate(folder.PathOf("shrinks.fli").c_str(), 100), 0);
  // The last offset in the copy. The file now ends at 100, so a 'b' found here can only come from
  // memory.
  EXPECT_EQ(services.Seek(handle, 11'999, SeekOrigin::Start).position, 11'999);
  const std::span<const std::uint8_t> held = services.ReadAheadOf(handle)->Take(1);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0], 'b') << "the copy read ahead";
  std::uint8_t rest[16];
  // Taking that byte moved the position to 12,000, the first one outside the copy, so this read
  // has to ask the file.
  EXPECT_EQ(services.Read(handle, rest).bytes, 0u) << "past the copy the file ends at 100 bytes";
  // A seek from the end uses the file's size as it is now, not the 20,000 bytes it had when
  // opened.
  EXPECT_EQ(services.Seek(handle, 0, SeekOrigin::End).position, 100);
}

// The count includes the descriptor that the directory iterator itself holds on /proc/self/fd. It
// is there in each call, so only differences between two counts mean anything.
int OpenDescriptors() {
  return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
}

TEST_F(FilesTest, DestructorClosesEveryFileAndHandlesAreCloseOnExec) {
  const int before = OpenDescriptors();
  {
    FileServices local;
    // The handles are dropped on purpose: closing both files is left to the destructor at the end
    // of this block.
    local.OpenReadOnly(folder.PathOf("plain.txt"));
    local.Create(folder.PathOf("made.txt"));
    EXPECT_EQ(OpenDescriptors(), before + 2);
    for (const auto& entry : fs::directory_iterator("/proc/self/fdinfo")) {
      std::ifstream info(entry.path());
      std::string key, flags;
      // Reads pairs of a key and its value until the key is "flags:", leaving that value in
      // `flags`.
      while (info >> key >> flags && key != "flags:") {}
      const std::string target =
          fs::read_symlink("/proc/self/fd/" + entry.path().filename().string()).string();
      // A prefix test: descriptors that point outside the scratch folder, such as the standard
      // ones or the iterator's own, are passed over, since the services did not open them.
      if (target.rfind(folder.path().string(), 0) == 0) {
        // The kernel writes this field in octal, hence base 8 for the parse and an octal mask.
        EXPECT_NE(std::stoul(flags, nullptr, 8) & 02000000, 0u) << target << " lacks O_CLOEXEC";
      }
    }
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace platform::dos
