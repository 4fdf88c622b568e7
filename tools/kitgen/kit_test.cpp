// The committed kit screens: made by the generator, typed safely by the console device, and
// drawn for the cells the program writes over them.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/kitgen/kit.h"
#include "tools/kitgen/sauce.h"
#include "tools/kitgen/screens.h"
#include "tools/screenshot/text_render.h"
#include "tools/screenshot/typed_screen.h"

namespace kitgen {
namespace {

using platform::Cell;

const char* const kFileNames[] = {"qorvstrt.ans", "qorvbar.ans", "qorvapp.ans", "qorvdone.ans",
                                  "qorvend.ans"};

std::string ReadKitFile(const std::string& name) {
  std::ifstream in(std::string(QORV_SOURCE_ROOT) + "/kit/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

platform::TextScreen Typed(const std::string& name) {
  return screenshot::TypeOntoScreen(ReadKitFile(name)).screen;
}

int Background(Cell cell) { return (cell.attribute >> 4) & 7; }

// Every cell of an area holds `expected`.
void ExpectArea(const platform::TextScreen& screen, int top, int left, int bottom, int right, Cell expected,
                const char* what) {
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      EXPECT_EQ(screen.At(row, column), expected) << what << " at " << row << "," << column;
    }
  }
}

TEST(KitFiles, AreWhatTheGeneratorMakesByteForByte) {
  std::string error;
  std::optional<std::vector<KitFile>> files = BuildKit(error);
  ASSERT_TRUE(files) << error;
  ASSERT_EQ(files->size(), std::size(kFileNames));
  for (const KitFile& file : *files) {
    EXPECT_TRUE(ReadKitFile(file.name) == file.bytes)
        << "kit/" << file.name << " differs from the generator's; run kitgen kit";
  }
}

// Only what the console device interprets: glyphs and the sequences ESC [ params m, H, C, J
// with SGR 0, 1, 5, 30-37, 40-47 and J 2; no control code before the Ctrl+Z.
TEST(KitFiles, UseOnlyWhatTheConsoleDeviceInterprets) {
  for (const char* name : kFileNames) {
    std::string bytes = ReadKitFile(name);
    std::string picture = bytes.substr(0, bytes.find('\x1a'));
    const std::string controls("\x00\x07\x08\x09\x0a\x0b\x0c\x0d", 8);
    for (std::size_t i = 0; i < picture.size(); ++i) {
      ASSERT_EQ(controls.find(picture[i]), std::string::npos) << name << ": control at " << i;
      if (picture[i] != '\x1b') continue;
      std::size_t end = picture.find_first_not_of("0123456789;", i + 2);
      ASSERT_EQ(picture[i + 1], '[') << name << " at " << i;
      ASSERT_NE(end, std::string::npos) << name << ": unfinished sequence at " << i;
      std::string parameters = picture.substr(i + 2, end - i - 2);
      char final = picture[end];
      ASSERT_NE(std::string("mHCJ").find(final), std::string::npos) << name << " at " << i;
      if (final == 'J') {
        EXPECT_EQ(parameters, "2") << name;
      }
      if (final == 'm') {
        std::istringstream list(parameters);
        for (std::string p; std::getline(list, p, ';');) {
          int n = std::stoi(p);
          EXPECT_TRUE(n == 0 || n == 1 || n == 5 || (n >= 30 && n <= 37) || (n >= 40 && n <= 47))
              << name << ": SGR " << n;
        }
      }
      i = end;
    }
  }
}

TEST(KitFiles, EndWithCtrlZAndASauceRecordFor80By25) {
  for (const char* name : kFileNames) {
    std::string bytes = ReadKitFile(name);
    ASSERT_GT(bytes.size(), kSauceSize + 1) << name;
    std::size_t eof = bytes.find('\x1a');
    ASSERT_EQ(eof, bytes.size() - kSauceSize - 1) << name;
    std::string sauce = bytes.substr(eof + 1);
    EXPECT_EQ(sauce.substr(0, 7), "SAUCE00") << name;
    EXPECT_EQ(sauce.substr(62, 4), "QOrV") << name;
    auto byteAt = [&sauce](std::size_t i) { return static_cast<std::uint8_t>(sauce[i]); };
    std::uint32_t size = byteAt(90) | byteAt(91) << 8 | byteAt(92) << 16 | byteAt(93) << 24;
    EXPECT_EQ(size, eof) << name;
    EXPECT_EQ(byteAt(96), 80) << name;
    EXPECT_EQ(byteAt(98), 25) << name;
  }
}

// Typed onto the screen, each file gives exactly the drawing: a scroll would have moved every
// row up. The cursor ends above row 25, and nothing beeps.
TEST(KitFiles, TypeIntoTheDrawnCellsWithoutScrolling) {
  for (const KitScreen& screen : {StartScreen(), MenuScreen(), FormScreen(), DoneScreen(), EndScreen()}) {
    screenshot::TypedScreen typed = screenshot::TypeOntoScreen(ReadKitFile(std::string(screen.fileName)));
    for (int row = 1; row <= platform::kTextRows; ++row) {
      for (int column = 1; column <= platform::kTextColumns; ++column) {
        ASSERT_EQ(typed.screen.At(row, column), screen.art.At(row, column))
            << screen.fileName << " at " << row << "," << column;
      }
    }
    EXPECT_LT(typed.screen.cursor().row, 25) << screen.fileName;
    EXPECT_EQ(typed.screen.cursor().row, screen.end.row) << screen.fileName;
    EXPECT_EQ(typed.screen.cursor().column, screen.end.column) << screen.fileName;
    EXPECT_EQ(typed.beeps, 0) << screen.fileName;
  }
}

std::string RowText(const platform::TextScreen& screen, int row) {
  std::string text;
  for (int column = 1; column <= platform::kTextColumns; ++column) {
    text += static_cast<char>(screen.At(row, column).code);
  }
  return text;
}

// The applicant's Enter echoes in light grey on black at row 25, columns 79 and 80.
TEST(KitScreens, StartScreenInvitesEnterAndKeepsTheAnswerCornerBlack) {
  platform::TextScreen screen = Typed("qorvstrt.ans");
  ExpectArea(screen, 25, 78, 25, 80, Cell{' ', 0x07}, "answer corner");
  EXPECT_NE(RowText(screen, 25).find("ENTER"), std::string::npos);
}

// The program paints the menu black (title bar, items, bottom line) and recolours the shadow
// cells dark grey on black, keeping their characters: this screen has them so already. The
// shadow is copied back through CharAt and WriteText, which would act on codes 7, 9-13 and
// 28-31 instead of showing them, so none of those stands in a shadow cell.
TEST(KitScreens, MenuScreenFramesABlackMenuWindowWithItsShadow) {
  platform::TextScreen screen = Typed("qorvbar.ans");
  for (int row = 17; row <= 21; ++row) {
    for (int column = 30; column <= 50; ++column) {
      EXPECT_EQ(Background(screen.At(row, column)), 0) << row << "," << column;
    }
  }
  struct Shadow {
    int top, left, bottom, right;
  };
  const Shadow shadows[] = {{18, 51, 22, 51}, {22, 31, 22, 51}, {2, 5, 5, 5},
                            {5, 2, 5, 5},     {18, 5, 19, 5},   {19, 2, 19, 5}};
  for (const Shadow& shadow : shadows) {
    for (int row = shadow.top; row <= shadow.bottom; ++row) {
      for (int column = shadow.left; column <= shadow.right; ++column) {
        Cell cell = screen.At(row, column);
        EXPECT_EQ(cell.attribute, 0x08) << row << "," << column;
        EXPECT_NE(cell.code, ' ') << "a blank shadow would vanish, " << row << "," << column;
        bool acted =
            cell.code == 7 || (cell.code >= 9 && cell.code <= 13) || (cell.code >= 28 && cell.code <= 31);
        EXPECT_FALSE(acted) << row << "," << column;
      }
    }
  }
  ExpectArea(screen, 1, 1, 4, 4, Cell{' ', 0x07}, "first patch");
  ExpectArea(screen, 17, 1, 18, 4, Cell{' ', 0x07}, "second patch");
  EXPECT_EQ(screen.At(16, 29).code, 176) << "the panel around the menu";
  EXPECT_EQ(screen.At(23, 26).code, 200) << "the panel's frame";
}

// Questions go black on light grey into rows 7-11, columns 30-51, answers at rows 17-20 from
// columns 6-14 to about 27; both fields have a light grey border cell around them.
TEST(KitScreens, FormScreenHasLightGreyQuestionAndAnswerFields) {
  platform::TextScreen screen = Typed("qorvapp.ans");
  ExpectArea(screen, 7, 29, 11, 52, Cell{' ', 0x70}, "question field");
  ExpectArea(screen, 17, 5, 20, 28, Cell{' ', 0x70}, "answer field");
}

// The tag goes black on light grey at (9, 29) and (11, 32); Enter is read at (12, 1) in light
// grey on black.
TEST(KitScreens, DoneScreenHasLightGreyCellsForTheTagAndABlackAnswerRow) {
  platform::TextScreen screen = Typed("qorvdone.ans");
  ExpectArea(screen, 9, 29, 9, 31, Cell{' ', 0x70}, "first tag");
  ExpectArea(screen, 11, 32, 11, 34, Cell{' ', 0x70}, "second tag");
  EXPECT_EQ(RowText(screen, 11).substr(26, 5), "QORV.");
  EXPECT_EQ(screen.At(12, 1), (Cell{' ', 0x07}));
  EXPECT_EQ(screen.At(12, 2), (Cell{' ', 0x07}));
}

// The shell's prompt follows the last screen at the cursor: column 1 of a low row, with the
// rows from there to the bottom left blank.
TEST(KitScreens, EndScreenLeavesRoomForThePrompt) {
  platform::TextScreen screen = Typed("qorvend.ans");
  EXPECT_EQ(screen.cursor().column, 1);
  EXPECT_GE(screen.cursor().row, 20);
  ExpectArea(screen, screen.cursor().row, 1, 25, 80, Cell{' ', 0x07}, "prompt rows");
}

std::vector<std::uint8_t> ReadRgbPng(const std::string& path) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return {};
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (png.width != screenshot::kImageWidth || png.height != screenshot::kImageHeight ||
      png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return {};
  }
  return rgb;
}

// The README's pictures show the screens as they are typed now (kit-pictures.sh remakes them).
TEST(KitPictures, ShowTheCommittedScreens) {
  for (const char* name : kFileNames) {
    std::string stem = std::string(name).substr(0, std::string(name).find('.'));
    std::vector<std::uint8_t> rgb =
        ReadRgbPng(std::string(QORV_SOURCE_ROOT) + "/docs/screens/" + stem + ".png");
    ASSERT_FALSE(rgb.empty()) << "docs/screens/" << stem << ".png is missing or not 640x400";
    platform::TextScreen screen = Typed(name);
    platform::HardwareCursor cursor = screen.cursor();
    cursor.visible = false;
    screen.SetCursor(cursor);
    screenshot::IndexedImage expected = screenshot::RenderTextScreen(screen);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
      screenshot::Rgb colour = screenshot::kTextPalette[expected.pixels[i]];
      screenshot::Rgb shown{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
      differing += colour == shown ? 0 : 1;
    }
    EXPECT_EQ(differing, 0u) << "docs/screens/" << stem << ".png is stale";
  }
}

}  // namespace
}  // namespace kitgen
