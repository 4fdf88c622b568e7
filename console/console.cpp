// The screen side of the console: the cursor, the viewport, the colours and the cells of the
// colour text screen, written straight into the screen memory as the runtime did.
#include <algorithm>

#include "console/console.h"
#include "console/screen_output.h"

namespace console {
namespace {

// The last row is accepted even when it lies outside the viewport: with the starting viewport of 1
// to 24, row 25 passes.
bool RowAccepted(const ConsoleState& console, int row) {
  return (row >= console.viewportTop && row <= console.viewportBottom) || row == kLastRow;
}

}  // namespace

ConsoleState::ConsoleState(platform::Machine& machineIn, platform::Host& hostIn,
                           platform::dos::FileServices& filesIn, platform::dos::ConsoleDevice& deviceIn,
                           std::vector<std::string> environmentIn, platform::dos::StandardStreams streamsIn)
    : machine(machineIn),
      host(hostIn),
      files(filesIn),
      device(deviceIn),
      environment(std::move(environmentIn)),
      streams(streamsIn),
      startCursor(machineIn.screen.cursor()) {
  // The initializer list has already copied the cursor into startCursor, so the ends of the run
  // can show it again. Hiding it earlier would save an invisible cursor.
  HideHardwareCursor(*this);
}

Viewport ViewportOf(const ConsoleState& console) { return {console.viewportTop, console.viewportBottom}; }

CellPosition CursorOf(const ConsoleState& console) { return {console.cursorRow, console.cursorColumn}; }

// Moves only the logical cursor and checks no range; the hardware cursor stays put until
// PlaceHardwareCursor.
void SetCursor(ConsoleState& console, CellPosition cursor) {
  console.cursorRow = static_cast<std::int16_t>(cursor.row);
  console.cursorColumn = static_cast<std::int16_t>(cursor.column);
}

std::uint8_t CurrentAttribute(const ConsoleState& console) {
  return Attribute(console.foreground, console.background);
}

void PutCell(ConsoleState& console, CellPosition cell, std::uint8_t code) {
  console.machine.screen.Put(cell.row, cell.column, {code, CurrentAttribute(console)});
}

void LineEnd(ConsoleState& console) {
  const Viewport viewport = ViewportOf(console);
  const LineEndStep step = LineEndFrom(console.cursorRow, viewport);
  // The row that scrolling frees is filled with blanks in the current colours, not those of the
  // text above it.
  if (step.scrolls)
    console.machine.screen.ScrollUp(viewport.top, viewport.bottom, {32, CurrentAttribute(console)});
  SetCursor(console, {step.row, 1});
}

void PutGlyph(ConsoleState& console, std::uint8_t code) {
  // The wrap is put off until another glyph comes. A glyph in column 80 leaves the cursor at 81,
  // so filling the bottom row does not scroll by itself.
  if (console.cursorColumn == kRowFullColumn) LineEnd(console);
  PutCell(console, CursorOf(console), code);
  ++console.cursorColumn;
}

void PlaceHardwareCursor(ConsoleState& console) {
  // In the row-full state the logical column is 81, which has no cell, so the hardware cursor
  // stays on column 80.
  console.machine.screen.MoveCursor(console.cursorRow, std::min<int>(console.cursorColumn, kLastColumn));
}

void TakeHardwareCursorPosition(ConsoleState& console) {
  const platform::HardwareCursor& cursor = console.machine.screen.cursor();
  SetCursor(console, {cursor.row, cursor.column});
}

void HideHardwareCursor(ConsoleState& console) {
  platform::HardwareCursor cursor = console.machine.screen.cursor();
  cursor.visible = false;
  console.machine.screen.SetCursor(cursor);
}

void AwaitIdleInput(ConsoleState& console, platform::Nanoseconds maxWait) {
  // MouseStatus compares this count with its own mark, and so does not wait a second time in the
  // same pass.
  ++console.polls.inputWaits;
  // Cleared so that the next PollKey may wait again.
  console.polls.mouseNews = false;
  console.host.AwaitInput(maxWait);
}

void ClearScreen(ConsoleState& console) {
  const platform::Cell blank{32, CurrentAttribute(console)};
  console.machine.screen.Fill(console.viewportTop, 1, console.viewportBottom, kLastColumn, blank);
  // The last row is cleared separately because the viewport may end above it.
  console.machine.screen.Fill(kLastRow, 1, kLastRow, kLastColumn, blank);
  SetCursor(console, {console.viewportTop, 1});
}

// Changes no cells: text already on the screen stays.
void ResetTextViewport(ConsoleState& console) {
  console.viewportTop = 1;
  console.viewportBottom = kLastRow;
  SetCursor(console, {1, 1});
}

void MoveCursor(ConsoleState& console, std::int16_t row, std::int16_t column, Where where) {
  // Fail does not return, so a refused position leaves the cursor unmoved.
  if (!RowAccepted(console, row) || column < 1 || column > kLastColumn)
    Fail(console, "Illegal function call", where);
  SetCursor(console, {row, column});
}

void SetColors(ConsoleState& console, std::int16_t foreground, std::int16_t background, Where where) {
  // Both values are checked before either is stored.
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    Fail(console, "Illegal function call", where);
  }
  console.foreground = foreground;
  console.background = background;
}

std::int16_t CharAt(ConsoleState& console, std::int16_t row, std::int16_t column, Where where) {
  // Any cell of the screen can be read, whatever the viewport.
  if (row < 1 || row > kLastRow || column < 1 || column > kLastColumn)
    Fail(console, "Illegal function call", where);
  const std::uint8_t code = console.machine.screen.At(row, column).code;
  // A cell holding code 0 reads as a blank.
  return code == 0 ? 32 : code;
}

}  // namespace console
