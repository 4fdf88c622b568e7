/*
 * Supplies the steps that a host is run through, as two lists of functions that change a machine:
 * one for the text screen, one for graphics. The steps of a list build on each other and must run
 * in order on one machine, which PrepareMachine sets up beforehand. Helpers paint the menu and the
 * frames, so that steps differ only in pointer position, colours or seed.
 */
#include "tests/support/host_contract.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace test_support {
namespace {

using platform::Cell;
using platform::Machine;

constexpr std::uint8_t kNormal = 0x1E;     // yellow on blue
constexpr std::uint8_t kHighlight = 0x4F;  // white on red
constexpr int kMenuTop = 10, kMenuBottom = 14, kMenuLeft = 30, kMenuRight = 49;

void PutText(Machine& machine, int row, int column, std::string_view text, std::uint8_t attribute) {
  for (const char c : text) machine.screen.Put(row, column++, Cell{static_cast<std::uint8_t>(c), attribute});
}

// The menu's rows, the one under the pointer highlighted, as the program repaints them when a
// mouse status found the pointer moved.
void HighlightUnderPointer(Machine& machine) {
  // Mouse units become a 1-based text row. With the pointer on row 12 the third item is
  // highlighted; on a row outside 10 to 14 none is. The pointer's column plays no part.
  const int row = machine.mouse.y() / platform::kMouseUnitsPerCell + 1;
  for (int r = kMenuTop; r <= kMenuBottom; ++r) {
    // The fill comes first because it blanks the whole width of the item, which the text then only
    // partly covers.
    machine.screen.Fill(r, kMenuLeft, r, kMenuRight, Cell{' ', r == row ? kHighlight : kNormal});
    PutText(machine, r, kMenuLeft + 1, "item " + std::to_string(r - kMenuTop + 1),
            r == row ? kHighlight : kNormal);
  }
}

// A frame as the decoder writes it: one picture write, the retrace wait before its first
// pixel, then the colours (if any) and the pixels.
void DecodeFrame(Machine& machine, platform::Host& host, bool colors, std::uint8_t seed) {
  // Lives until the function returns, so the wait, the colours and the pixels all fall within this
  // one write.
  const platform::PictureWrite write(machine.vga);
  host.AwaitInput(platform::Nanoseconds{0});
  if (colors) {
    // Four red, green, blue triples, loaded from colour 1 on: red, green, blue and yellow. The
    // pixels below use just these colours, 1 to 4.
    const std::uint8_t levels[] = {63, 0, 0, 0, 63, 0, 0, 0, 63, 63, 63, 0};
    machine.vga.dac.WriteColors(1, levels);
  }
  auto& pixels = write.pixels();
  for (int y = 0; y < platform::kPictureHeight; ++y) {
    for (int x = 0; x < platform::kPictureWidth; ++x) {
      // Blocks of 40 by 25 pixels cycle through the four colours. At x 80, y 25 with seed 1 the
      // sum is 2 + 1 + 1 = 4, which wraps to 0 and gives colour 1. The next seed changes every
      // pixel, so successive frames cannot be mistaken for each other.
      pixels[y * platform::kPictureWidth + x] = static_cast<std::uint8_t>(1 + (x / 40 + y / 25 + seed) % 4);
    }
  }
}

}  // namespace

// Leaves the video mode alone; the first picture step sets it.
void PrepareMachine(Machine& machine) {
  machine.vga.SetGraphicsAvailable(true);
  machine.mouse.Install(3);
}

const std::vector<ContractStep>& TextSteps() {
  static const std::vector<ContractStep> steps = {
      {"a text write",
       {},
       [](Machine& machine, platform::Host&) {
         machine.screen.Fill(1, 1, platform::kTextRows, platform::kTextColumns, Cell{' ', 0x07});
         PutText(machine, 2, 3, "The host contract", 0x0A);
         HighlightUnderPointer(machine);
       }},
      {"a cursor move",
       {},
       [](Machine& machine, platform::Host&) {
         // Starts from the current cursor so that only its position changes.
         platform::HardwareCursor cursor = machine.screen.cursor();
         cursor.row = 20, cursor.column = 33;
         machine.screen.SetCursor(cursor);
       }},
      {"the pointer shown",
       {},
       [](Machine& machine, platform::Host&) {
         machine.mouse.Reset();
         machine.mouse.Show();
       }},
      {"a mouse report that moves the highlight",
       {StepInput::Kind::PointerToCell, 12, 40},
       [](Machine& machine, platform::Host&) { HighlightUnderPointer(machine); }},
      {"another report, onto the last item",
       {StepInput::Kind::PointerToCell, 14, 35},
       [](Machine& machine, platform::Host&) { HighlightUnderPointer(machine); }},
  };
  return steps;
}

// The frames take seeds 0, 1 and 2. Only the first loads colours, so the later ones rely on it
// having run.
const std::vector<ContractStep>& PictureSteps() {
  static const std::vector<ContractStep> steps = {
      {"the mode set",
       {},
       [](Machine& machine, platform::Host&) { machine.vga.SetMode(platform::kGraphicsMode); }},
      {"a decoded frame with colours",
       {},
       [](Machine& machine, platform::Host& host) { DecodeFrame(machine, host, true, 0); }},
      {"a decoded frame without colours",
       {},
       [](Machine& machine, platform::Host& host) { DecodeFrame(machine, host, false, 1); }},
      {"a frame followed by a key",
       {StepInput::Kind::Key},
       [](Machine& machine, platform::Host& host) { DecodeFrame(machine, host, false, 2); }},
  };
  return steps;
}

}  // namespace test_support
