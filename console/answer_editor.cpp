// ReadAnswer: the runtime's line editor on the text screen. The typed line is shown from the
// cell where the reading began and goes on at column 1 of the following rows, each added with
// the console's line end (and its scroll) the moment the edit position needs it.
#include <algorithm>
#include <array>
#include <string_view>

#include "console/answer_rules.h"
#include "console/console.h"
#include "console/failure_report.h"
#include "console/line_editor.h"
#include "console/screen_output.h"
#include "console/string_space.h"

namespace console {
namespace {

// 255 bytes from column 80 or 81 take five rows.
constexpr int kMaxLineRows = 6;

// Where the typed line stands on the screen and what of it the screen shows.
struct LineView {
  int startColumn = 1;
  std::array<int, kMaxLineRows> rows{};
  int rowCount = 1;
  std::string shown;
};

std::size_t Capacity(const LineView& view) {
  return static_cast<std::size_t>(kRowFullColumn - view.startColumn + kLastColumn * (view.rowCount - 1));
}

CellPosition CellOf(const LineView& view, std::size_t index) {
  const auto first = static_cast<std::size_t>(kRowFullColumn - view.startColumn);
  if (index < first) return {view.rows[0], view.startColumn + static_cast<int>(index)};
  const std::size_t rest = index - first;
  return {view.rows[1 + rest / kLastColumn], 1 + static_cast<int>(rest % kLastColumn)};
}

// A line end from the line's last row; rows of the line that scrolled move up with the screen.
void AddRow(ConsoleState& console, LineView& view) {
  const Viewport viewport = ViewportOf(console);
  SetCursor(console, {view.rows[view.rowCount - 1], 1});
  const bool scrolls = LineEndFrom(console.cursorRow, viewport).scrolls;
  LineEnd(console);
  for (int i = 0; scrolls && i < view.rowCount; ++i) {
    if (view.rows[i] >= viewport.top && view.rows[i] <= viewport.bottom) --view.rows[i];
  }
  view.rows[view.rowCount++] = console.cursorRow;
  PutCell(console, {console.cursorRow, 1}, 32);
}

// Typing at the end changes nothing before it, which one comparison of the whole shows.
std::size_t FirstDifference(std::string_view now, std::string_view shown) {
  const std::size_t common = std::min(now.size(), shown.size());
  if (now.substr(0, common) == shown.substr(0, common)) return common;
  return static_cast<std::size_t>(std::mismatch(now.begin(), now.end(), shown.begin(), shown.end()).first -
                                  now.begin());
}

// Redraws the line from its first changed byte and blanks the cells it no longer covers.
void Show(ConsoleState& console, LineView& view, const EditState& state) {
  while (Capacity(view) <= state.position || Capacity(view) < state.line.size()) AddRow(console, view);
  const std::string_view now = state.line;
  const std::size_t changed = FirstDifference(now, view.shown);
  for (std::size_t i = changed; i < now.size(); ++i)
    PutCell(console, CellOf(view, i), static_cast<std::uint8_t>(now[i]));
  for (std::size_t i = now.size(); i < view.shown.size(); ++i) PutCell(console, CellOf(view, i), 32);
  view.shown = state.line;
}

void ShowCursorAt(ConsoleState& console, const LineView& view, const EditState& state) {
  const CellPosition cell = CellOf(view, state.position);
  platform::HardwareCursor cursor = console.machine.screen.cursor();
  cursor.row = cell.row;
  cursor.column = cell.column;
  cursor.shape = state.insert ? platform::CursorShape::LowerHalf : platform::CursorShape::ThinLine;
  cursor.visible = true;
  console.machine.screen.SetCursor(cursor);
}

void AwaitKeys(ConsoleState& console, const LineView& view, const EditState& state) {
  while (console.machine.keyboard.Empty()) {
    ShowCursorAt(console, view, state);
    AwaitIdleInput(console);
  }
}

struct PendingRun {
  std::array<EditKey, kTypeAheadGroup> keys{};
  std::size_t length = 0;
};

void ApplyRun(ConsoleState& console, LineView& view, EditState& state, PendingRun& run) {
  if (run.length == 0) return;
  if (ApplyWritingKeys(state, std::span(run.keys.data(), run.length)) == EditResult::Refused) {
    console.machine.speaker.Beep();
  }
  run.length = 0;
  Show(console, view, state);
}

// The keys waiting when the editor looks, at most 16: typed characters between editing keys
// are one group, taken or dropped whole. Keys after Enter stay for the next reading.
EditResult TakeWaitingKeys(ConsoleState& console, LineView& view, EditState& state) {
  const std::size_t waiting = std::min(console.machine.keyboard.Size(), kTypeAheadGroup);
  PendingRun run;
  for (std::size_t taken = 0; taken < waiting; ++taken) {
    const EditKey key = ClassifyKey(*console.machine.keyboard.Take());
    if (WritesCharacters(key.action)) {
      run.keys[run.length++] = key;
      continue;
    }
    ApplyRun(console, view, state, run);
    const EditResult result = ApplyKey(state, key);
    if (result == EditResult::Refused) console.machine.speaker.Beep();
    Show(console, view, state);
    if (result == EditResult::Ended || result == EditResult::Broke) return result;
  }
  ApplyRun(console, view, state, run);
  return EditResult::Edited;
}

EditResult EditLine(ConsoleState& console, EditState& state) {
  LineView view;
  view.startColumn = console.cursorColumn;
  view.rows[0] = console.cursorRow;
  Show(console, view, state);
  for (;;) {
    AwaitKeys(console, view, state);
    const EditResult result = TakeWaitingKeys(console, view, state);
    if (result == EditResult::Broke) {
      SetCursor(console, CellOf(view, state.position));
      return result;
    }
    if (result == EditResult::Ended) {
      SetCursor(console, {CellOf(view, state.position).row, 1});
      return result;
    }
  }
}

// "*Break*" at the end of the line, then the end of the failure report without its message.
[[noreturn]] void BreakReading(ConsoleState& console) {
  HideHardwareCursor(console);
  for (char c : std::string_view("*Break*")) PutGlyph(console, static_cast<std::uint8_t>(c));
  EndRunAfterReport(console);
}

void RedoFromStart(ConsoleState& console) {
  LineEnd(console);
  for (char c : std::string_view("Redo from start")) PutGlyph(console, static_cast<std::uint8_t>(c));
  LineEnd(console);
}

}  // namespace

void ReadAnswer(ConsoleState& console, std::string& answer, Where where) {
  WithStringSpace(console, where, [&] {
    for (;;) {
      EditState state;
      if (EditLine(console, state) == EditResult::Broke) BreakReading(console);
      LineEnd(console);
      HideHardwareCursor(console);
      AnswerResult result = ApplyAnswerRules(state.line);
      if (result.accepted) {
        answer = std::move(result.answer);
        return;
      }
      RedoFromStart(console);
    }
  });
}

}  // namespace console
