// qorvstrt.ans: the first thing an applicant sees. The program waits for Enter at row 25,
// column 79, echoing in light grey on black, so that corner stays black and the prompt on
// row 25 points at it.
#include "tools/kitgen/canvas.h"
#include "tools/kitgen/logo.h"
#include "tools/kitgen/screens.h"

namespace kitgen {
namespace {

constexpr std::uint8_t kFrame = Colour(1, 0);
constexpr std::uint8_t kBody = Colour(7, 0);
constexpr std::uint8_t kBright = Colour(15, 0);
constexpr std::uint8_t kAccent = Colour(11, 0);

void DrawWelcome(platform::TextScreen& screen) {
  Box(screen, {13, 13, 21, 68}, Line::Single, kFrame);
  Text(screen, 13, 16, " welcome, stranger ", kAccent);
  Centred(screen, 15, "So you want to join the crew? This kit is the way in.", kBody);
  Centred(screen, 16, "Pick the role you're after, answer a few questions,", kBody);
  Centred(screen, 17, "and the program writes your application into a file.", kBody);
  Centred(screen, 18, "Send that file to any of our boards.", kBody);
  Centred(screen, 19, "Every application gets read. Honest.", Colour(3, 0));
}

void DrawTagline(platform::TextScreen& screen) {
  Centred(screen, 10, "a r t   \xfa   m u s i c   \xfa   c o d e", Colour(3, 0));
}

// Row 25 is the prompt line: its last two cells stay blank for the applicant's Enter.
void DrawPrompt(platform::TextScreen& screen) {
  Text(screen, 25, 2, "\xfe QOrV application kit", Colour(8, 0));
  Text(screen, 25, 2, "\xfe", Colour(9, 0));
  Text(screen, 25, 54, "press", kBody);
  Text(screen, 25, 60, "ENTER", kBright);
  Text(screen, 25, 66, "to begin", kBody);
  Text(screen, 25, 75, "\xc4\xc4", kFrame);
  Text(screen, 25, 77, "\x10", Colour(11, 0, Blink::On));
}

}  // namespace

KitScreen StartScreen() {
  KitScreen screen{"qorvstrt.ans", "QOrV application kit", {}, {24, 1}};
  platform::TextScreen& art = screen.art;
  Fill(art, {23, 1, 23, 80}, 196, kFrame);
  Fill(art, {1, 1, 1, 80}, glyph::kLowerHalf, Colour(1, 0));
  DrawLogo(art, 3, 10, kIceLogo);
  DrawTagline(art);
  DrawWelcome(art);
  DrawPrompt(art);
  Stars(art, {2, 1, 22, 80}, 70, 0x51a7, {LogoArea(3, 10), {13, 13, 21, 68}});
  return screen;
}

}  // namespace kitgen
