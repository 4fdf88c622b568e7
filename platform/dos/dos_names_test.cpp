#include "platform/dos/dos_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch_folder.h"

namespace platform::dos {
namespace {

namespace fs = std::filesystem;

TEST(DosNameTest, FileSystemNamesAndTheirDosForms) {
  struct Case {
    const char* fileSystem;
    const char* dos;
  };
  const Case cases[] = {
      {"play.dat", "play.dat"},
      {"caf\u00e9.fli", "caf\x82.fli"},        // a letter code page 437 has
      {"\u00c9T\u00c9.FLI", "\x90T\x90.FLI"},  // and its capital
      {"\u65e5\u672c.fli", "??.fli"},          // characters it has not
      {"\U0001F600.fli", "?.fli"},             // beyond the Basic Multilingual Plane
      {"a\rb\x1b"
       "c",
       "a\rb\x1b"
       "c"},                    // control codes stay, for the listing to show
      {"\u266a.fli", "?.fli"},  // the glyph of code 13 is not a carriage return
      {"\u00a0", "\xff"},       // the PC's no-break space
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosName(c.fileSystem), c.dos) << c.fileSystem;
    if (std::string(c.dos).find('?') == std::string::npos) {
      EXPECT_EQ(FileSystemName(c.dos), c.fileSystem) << "and back";
    }
  }
}

// Where the locale sets an 8-bit codeset, names are spelt in it on the file system.
TEST(DosNameTest, NamesInTheCodesetOfTheLocale) {
  const std::string latin1 = "ISO-8859-1";
  struct Case {
    const char* dos;
    const char* fileSystem;
  };
  const Case toFileSystem[] = {{"caf\x82.fli", "caf\xe9.fli"}, {"sub\\x\xb0", "sub/x?"}, {"a\rb", "a\rb"}};
  for (const Case& c : toFileSystem) EXPECT_EQ(FileSystemName(c.dos, latin1), c.fileSystem) << c.dos;
  const Case toDos[] = {{"caf\x82.fli", "caf\xe9.fli"}, {"?", "\xa4"}, {"a\rb", "a\rb"}, {"\x9a", "\xdc"}};
  for (const Case& c : toDos) EXPECT_EQ(DosName(c.fileSystem, latin1), c.dos) << c.fileSystem;
  EXPECT_EQ(DosName("caf\xe9", "NO-SUCH-CODESET"), "caf\xe9") << "bytes as they are";
}

TEST(DosNameTest, BrokenUtf8IsAQuestionMarkPerByte) {
  const char* broken[] = {"\xff", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80"};
  for (const char* name : broken) {
    EXPECT_EQ(DosName(name), std::string(std::char_traits<char>::length(name), '?')) << name;
  }
  EXPECT_EQ(DosName("a\xe2\x82"
                    "b"),
            "a??b")
      << "a sequence cut short by a plain byte";
}

TEST(DosNameTest, BackslashesAreSeparators) {
  EXPECT_EQ(FileSystemName("sub\\deep.fli"), "sub/deep.fli");
  EXPECT_EQ(FileSystemName("\\kit\\SUB/x"), "/kit/SUB/x");
}

TEST(DosNameTest, CaseIsIgnoredAsDosUpperCased) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"BAD.FLI", "bad.fli", true},
      {"caf\x82", "CAF\x90", true},
      {"\x87", "\x80", true},
      {"\x85", "A", false},
      {"bad.fli", "bad.flic", false},
      {"", "", true},
      {"[", "{", false},
      {"\x81", "\x9a", true},
      {"a", "b", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameNameIgnoringCase(c.a, c.b), c.same) << c.a << " " << c.b;
    EXPECT_EQ(SameNameIgnoringCase(c.b, c.a), c.same) << c.b << " " << c.a;
  }
}

TEST(PathForReadingTest, FoundAsGivenElseWhateverTheCaseFolderByFolder) {
  const test_support::ScratchFolder folder(test_support::WorkIn::Folder);
  fs::create_directories("sub/Inner");
  for (const char* name : {"bad.fli", "caf\u00e9.fli", "sub/deep.fli", "sub/Inner/x.ans", "Both", "both"}) {
    folder.Write(name, "x");
  }
  struct Case {
    const char* dos;
    const char* path;
  };
  const Case cases[] = {
      {"bad.fli", "bad.fli"},
      {"BAD.FLI", "bad.fli"},
      {"sub\\deep.fli", "sub/deep.fli"},
      {"SUB\\DEEP.FLI", "sub/deep.fli"},
      {"SUB/INNER\\X.ANS", "sub/Inner/x.ans"},
      {"CAF\x90.FLI", "caf\u00e9.fli"},    // typed in code page 437
      {"CAF\u00e9.fli", "caf\u00e9.fli"},  // read as UTF-8 from a redirected input
      {"both", "both"},                    // as given, though another matches too
      {"BOTH", "Both"},                    // the first in byte order
      {"missing.fli", "missing.fli"},
      {"NOPE\\deep.fli", "NOPE/deep.fli"},  // the rest as given once a folder is missing
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PathForReading(c.dos), c.path) << c.dos;
  EXPECT_EQ(PathForReading("BAD.FLI", folder.path().string()), folder.PathOf("bad.fli"));
  EXPECT_EQ(PathForReading(folder.PathOf("SUB/DEEP.FLI")), folder.PathOf("sub/deep.fli")) << "from the root";
}

}  // namespace
}  // namespace platform::dos
