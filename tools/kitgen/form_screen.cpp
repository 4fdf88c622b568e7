// qorvapp.ans: the form. The program writes each question in black on light grey into rows
// 7-11, columns 30-51, and reads the answers in black on light grey at rows 17-20 from
// columns 6-14 (longer answers run on to the right); "Redo from start" may appear at column 1
// of the rows below an answer. Both fields are light grey panels with a shadow.
#include "tools/kitgen/canvas.h"
#include "tools/kitgen/logo.h"
#include "tools/kitgen/screens.h"

namespace kitgen {
namespace {

constexpr std::uint8_t kField = Colour(0, 7);
constexpr std::uint8_t kFieldEdge = Colour(8, 7);
constexpr std::uint8_t kLabel = Colour(11, 0);
constexpr std::uint8_t kBody = Colour(7, 0);
constexpr std::uint8_t kKey = Colour(15, 0);

// A light grey panel with a thin dark frame, its title on the top edge, and a dark shadow.
void Panel(platform::TextScreen& screen, Area area, std::string_view title) {
  Fill(screen, area, ' ', kField);
  Box(screen, area, Line::Single, kFieldEdge);
  Text(screen, area.top, area.left + 2, title, Colour(1, 7));
  Fill(screen, {area.top + 1, area.right + 1, area.bottom + 1, area.right + 1}, glyph::kMediumShade,
       Colour(8, 0));
  Fill(screen, {area.bottom + 1, area.left + 1, area.bottom + 1, area.right + 1}, glyph::kMediumShade,
       Colour(8, 0));
}

void DrawHeader(platform::TextScreen& screen) {
  Fill(screen, {1, 1, 1, 80}, glyph::kLowerHalf, Colour(1, 0));
  Fill(screen, {2, 1, 3, 80}, ' ', Colour(15, 1));
  Text(screen, 2, 3, "QOrV", Colour(15, 1));
  Text(screen, 3, 3, "\xdf\xdf\xdf\xdf", Colour(11, 1));
  Text(screen, 2, 9, "application form", Colour(11, 1));
  Text(screen, 3, 9, "answer honestly, we check everything", Colour(3, 1));
  Text(screen, 2, 62, "art \xfa music \xfa code", Colour(9, 1));
  Fill(screen, {4, 1, 4, 80}, glyph::kUpperHalf, Colour(1, 0));
}

// Keys of the answer editor, in a column right of the question.
void DrawHelp(platform::TextScreen& screen) {
  Box(screen, {6, 58, 20, 78}, Line::Single, Colour(1, 0));
  Text(screen, 6, 60, " keys ", kLabel);
  Text(screen, 8, 60, "ENTER", kKey);
  Text(screen, 8, 67, "send answer", kBody);
  Text(screen, 9, 60, "ESC", kKey);
  Text(screen, 9, 67, "clear line", kBody);
  Text(screen, 10, 60, "INS", kKey);
  Text(screen, 10, 67, "insert mode", kBody);
  Text(screen, 11, 60, "\x11 \x10", kKey);
  Text(screen, 11, 67, "move", kBody);
  Text(screen, 12, 60, "BKSP", kKey);
  Text(screen, 12, 67, "rub out", kBody);
  Text(screen, 14, 60, "A comma splits an", Colour(3, 0));
  Text(screen, 15, 60, "answer in two. Put", Colour(3, 0));
  Text(screen, 16, 60, "one that needs a", Colour(3, 0));
  Text(screen, 17, 60, "comma in \"quotes\".", Colour(3, 0));
}

}  // namespace

KitScreen FormScreen() {
  KitScreen screen{"qorvapp.ans", "QOrV application form", {}, {24, 1}};
  platform::TextScreen& art = screen.art;
  DrawHeader(art);
  Panel(art, {6, 28, 12, 53}, " question ");
  Panel(art, {16, 4, 21, 29}, " your answer ");
  Text(art, 14, 6, "type here \x19", Colour(8, 0));
  DrawHelp(art);
  Stars(art, {5, 1, 24, 56}, 45, 0xf0e3);
  return screen;
}

}  // namespace kitgen
