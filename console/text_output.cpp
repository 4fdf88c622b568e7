// WriteText and WriteLine: the fit check, glyphs with the wrap after column 80, and the screen
// control codes the BIOS teletype acted on (bell, tab, line ends, home, clear, cursor moves).
#include "console/console.h"
#include "console/screen_output.h"

namespace console {
namespace {

// A text that fits on its row: all cells of the row in one pass, as the runtime copied it into
// the screen memory.
void WriteInOnePass(ConsoleState& console, const std::string& text) {
  int column = console.cursorColumn;
  for (char c : text) PutCell(console, {console.cursorRow, column++}, static_cast<std::uint8_t>(c));
  console.cursorColumn = static_cast<std::int16_t>(column);
}

void PerformControl(ConsoleState& console, ControlCode code) {
  switch (code) {
    case ControlCode::Beep: console.machine.speaker.Beep(); break;
    case ControlCode::Tab:
      for (int blanks = TabBlanks(console.cursorColumn); blanks > 0; --blanks) PutGlyph(console, 32);
      break;
    case ControlCode::LineEnd: LineEnd(console); break;
    case ControlCode::Clear: ClearScreen(console); break;
    default: SetCursor(console, MovedCursor(code, CursorOf(console), ViewportOf(console))); break;
  }
}

void WriteCharacters(ConsoleState& console, const std::string& text) {
  for (char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    const ControlCode control = ControlCodeOf(code);
    if (control == ControlCode::None) {
      PutGlyph(console, code);
    } else {
      PerformControl(console, control);
    }
  }
}

}  // namespace

void WriteText(ConsoleState& console, const std::string& text, Where) {
  if (text.empty()) return;
  if (NeedsLineEndBefore(text.size(), console.cursorColumn)) LineEnd(console);
  if (WritesInOnePass(text, console.cursorColumn)) {
    WriteInOnePass(console, text);
  } else {
    WriteCharacters(console, text);
  }
}

void WriteLine(ConsoleState& console, const std::string& text, Where where) {
  WriteText(console, text, where);
  LineEnd(console);
}

}  // namespace console
