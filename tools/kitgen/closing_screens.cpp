// qorvdone.ans and qorvend.ans, the two closing screens. On the first the program writes the
// role tag ("ART", "MUS" or "PGM") in black on light grey at (9, 29) and (11, 32), then waits
// for Enter at row 12, column 1 in light grey on black; the second is left on the screen when
// the program ends, with the cursor low at column 1 for the shell's prompt.
#include "tools/kitgen/canvas.h"
#include "tools/kitgen/logo.h"
#include "tools/kitgen/screens.h"

namespace kitgen {
namespace {

constexpr std::uint8_t kBody = Colour(7, 0);
constexpr std::uint8_t kBright = Colour(15, 0);
constexpr std::uint8_t kSlot = Colour(0, 7);
constexpr std::uint8_t kSlotEdge = Colour(7, 0);  // half blocks that round the slot's ends
constexpr std::uint8_t kFrame = Colour(1, 0);

// Rows 9 and 11 read "your ___ application" and "send QORV.___": the tag fills the slots.
void DrawTagLines(platform::TextScreen& screen) {
  Text(screen, 8, 9, "Done! That's all we wanted to know.", kBright);
  Text(screen, 9, 9, "Now we've got your", kBody);
  Text(screen, 9, 28, "\xde   \xdd", kSlotEdge);
  Fill(screen, {9, 29, 9, 31}, ' ', kSlot);
  Text(screen, 9, 34, "application on disk.", kBody);
  Text(screen, 11, 9, "Go send the file", kBody);
  Text(screen, 11, 26, "\xde", kSlotEdge);
  Text(screen, 11, 27, "QORV.", kSlot);
  Fill(screen, {11, 32, 11, 34}, ' ', kSlot);
  Text(screen, 11, 35, "\xdd", kSlotEdge);
  Text(screen, 11, 37, "to one of our boards.", kBody);
}

void DrawNextSteps(platform::TextScreen& screen) {
  Box(screen, {14, 13, 21, 68}, Line::Single, kFrame);
  Text(screen, 14, 16, " what happens next ", Colour(11, 0));
  Text(screen, 16, 16, "1.", Colour(11, 0));
  Text(screen, 16, 19, "Upload the file, or mail it to one of us.", kBody);
  Text(screen, 17, 16, "2.", Colour(11, 0));
  Text(screen, 17, 19, "The seniors read it at the next meeting.", kBody);
  Text(screen, 18, 16, "3.", Colour(11, 0));
  Text(screen, 18, 19, "Watch your mailbox on the boards you named.", kBody);
  Text(screen, 19, 16, "4.", Colour(11, 0));
  Text(screen, 19, 19, "Keep some of your best stuff ready to show.", kBody);
}

void DrawEndTexts(platform::TextScreen& screen) {
  Centred(screen, 11, "Thanks for applying. Now go make something.", kBright);
  Centred(screen, 13, "greets to every board that carries our packs", kBody);
  Centred(screen, 14, "and to everybody who ever sent us a file", kBody);
  Centred(screen, 16, "a r t   \xfa   m u s i c   \xfa   c o d e", Colour(3, 0));
  Fill(screen, {18, 1, 18, 80}, 196, kFrame);
  Centred(screen, 19, "\xfe QOrV \xfe", Colour(9, 0));
}

}  // namespace

KitScreen DoneScreen() {
  KitScreen screen{"qorvdone.ans", "QOrV application done", {}, {13, 1}};
  platform::TextScreen& art = screen.art;
  Fill(art, {1, 1, 1, 80}, glyph::kLowerHalf, kFrame);
  Fill(art, {2, 1, 5, 80}, ' ', Colour(15, 1));
  Centred(art, 3, "\xfe  application complete  \xfe", Colour(15, 1));
  Centred(art, 4, "QOrV  \xfa  art  \xfa  music  \xfa  code", Colour(3, 1));
  Fill(art, {6, 1, 6, 80}, glyph::kUpperHalf, kFrame);
  DrawTagLines(art);
  Text(art, 12, 3, "\x11\xc4 press ENTER to finish", Colour(8, 0));
  DrawNextSteps(art);
  Stars(art, {8, 1, 24, 80}, 40, 0xd0e5, {{12, 1, 12, 40}, {14, 13, 21, 68}});
  return screen;
}

KitScreen EndScreen() {
  KitScreen screen{"qorvend.ans", "QOrV farewell", {}, {22, 1}};
  platform::TextScreen& art = screen.art;
  DrawLogo(art, 2, 10, kIceLogo);
  DrawEndTexts(art);
  Stars(art, {1, 1, 20, 80}, 60, 0xe4d5, {LogoArea(2, 10), {11, 15, 16, 66}});
  return screen;
}

}  // namespace kitgen
