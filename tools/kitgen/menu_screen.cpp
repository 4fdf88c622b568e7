// qorvbar.ans: the role menu's screen. Over it the program paints two small shadowed patches
// (rows 1-5 and 17-19, columns 1-5) and the menu (a black window at rows 17-21, columns
// 30-50, with items in light blue, and a shadow at column 51 and row 22 that keeps the
// characters found there in dark grey). This screen draws those cells already as the program
// leaves them, so the picture does not change under the paint, and frames the menu.
#include "tools/kitgen/canvas.h"
#include "tools/kitgen/logo.h"
#include "tools/kitgen/screens.h"

namespace kitgen {
namespace {

constexpr std::uint8_t kBlack = Colour(7, 0);
constexpr std::uint8_t kShadow = Colour(8, 0);
constexpr std::uint8_t kBand = Colour(1, 0);
constexpr std::uint8_t kPanel = Colour(9, 1);

// A black window of the toolkit's kind with its shadow: one cell right, one row down.
void Window(platform::TextScreen& screen, Area area) {
  Fill(screen, area, ' ', kBlack);
  Recolour(screen, {area.top + 1, area.right + 1, area.bottom + 1, area.right + 1}, kShadow);
  Recolour(screen, {area.bottom + 1, area.left + 1, area.bottom + 1, area.right + 1}, kShadow);
}

// Textured bands down both edges; the program's patches sit in the left one.
void DrawBands(platform::TextScreen& screen) {
  Fill(screen, {1, 1, 24, 6}, glyph::kMediumShade, kBand);
  Fill(screen, {1, 75, 24, 80}, glyph::kMediumShade, kBand);
  Fill(screen, {1, 7, 24, 7}, 221, kBand);
  Fill(screen, {1, 74, 24, 74}, 222, kBand);
  Window(screen, {1, 1, 4, 4});
  Window(screen, {17, 1, 18, 4});
  Window(screen, {1, 76, 4, 79});
  Window(screen, {17, 76, 18, 79});
}

// The framed panel around the menu window, textured so the menu's shadow shows through.
void DrawMenuPanel(platform::TextScreen& screen) {
  Fill(screen, {16, 27, 22, 54}, glyph::kLightShade, kPanel);
  Box(screen, {15, 26, 23, 55}, Line::Double, Colour(11, 1));
  Text(screen, 15, 33, "\xb5 pick your role \xc6", Colour(11, 1));
  Text(screen, 15, 35, "pick your role", Colour(15, 1));
  Window(screen, {17, 30, 21, 50});
}

void DrawTexts(platform::TextScreen& screen) {
  Centred(screen, 10, "three ways in \xc4 pick the one that fits you", Colour(3, 0));
  Centred(screen, 12, "artists draw it \xfa musicians score it \xfa coders make it move", Colour(7, 0));
  Centred(screen, 24, "\x18\x19 and ENTER, or drag with the mouse \xfa ESC quits", Colour(8, 0));
}

}  // namespace

KitScreen MenuScreen() {
  KitScreen screen{"qorvbar.ans", "QOrV role menu", {}, {24, 1}};
  platform::TextScreen& art = screen.art;
  DrawLogo(art, 2, 10, kIceLogo);
  DrawBands(art);
  DrawMenuPanel(art);
  DrawTexts(art);
  Stars(art, {1, 8, 14, 73}, 40, 0xba5e, {LogoArea(2, 10)});
  return screen;
}

}  // namespace kitgen
