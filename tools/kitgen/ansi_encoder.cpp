/*
 * Encodes a drawn text screen as a stream of ANSI sequences and characters. EncodeAnsi first lets
 * Check refuse what cannot be typed, then walks the cells row by row and skips those the opening
 * erase already shows. For each other cell the Writer moves the cursor, changes colours and puts
 * the character. The Writer remembers the device's pen and cursor between cells, so it sends only
 * the differences, and its record must stay in step with the bytes sent.
 */
#include "tools/kitgen/ansi_encoder.h"

#include <vector>

namespace kitgen {
namespace {

// The PC lists its colours blue-green-red, ANSI red-green-blue: bits 0 and 2 swap.
int AnsiColour(int pcColour) { return ((pcColour & 1) << 2) | (pcColour & 2) | ((pcColour >> 2) & 1); }

// Codes the console device acts on instead of showing them, and NUL, which viewers drop.
bool IsControl(std::uint8_t code) {
  return code == 0 || code == 7 || code == 8 || code == 9 || code == 10 || code == 13 || code == 26 ||
         code == 27;
}

// The defaults are the state after SGR 0. Sgr relies on this when it sets `from` to a fresh Pen
// after a reset.
struct Pen {
  int foreground = 7;  // 0-15, 8-15 bright
  int background = 0;  // 0-7
  bool blink = false;
};

Pen PenOf(std::uint8_t attribute) {
  return Pen{attribute & 0x0f, (attribute >> 4) & 0x07, (attribute & 0x80) != 0};
}

// The shortest SGR that turns `from` into `to`; a reset is needed to drop bright or blink.
std::string Sgr(Pen& from, const Pen& to) {
  std::vector<int> parameters;
  bool dropsBright = from.foreground >= 8 && to.foreground < 8;
  if (dropsBright || (from.blink && !to.blink)) {
    parameters.push_back(0);
    // The comparisons below now run against the defaults, so the reset's losses are sent again.
    // From 0x1e to 0x16 this gives 0;33;44: yellow loses its brightness, and the blue background
    // has to be repeated.
    from = Pen{};
  }
  if (to.foreground >= 8 && from.foreground < 8) parameters.push_back(1);
  if (to.blink && !from.blink) parameters.push_back(5);
  // Only the low three bits choose the colour number, since parameter 1 carries the brightness.
  // Going from 7 to 15 therefore sends just 1.
  if ((to.foreground & 7) != (from.foreground & 7)) {
    parameters.push_back(30 + AnsiColour(to.foreground & 7));
  }
  if (to.background != from.background) parameters.push_back(40 + AnsiColour(to.background));
  from = to;
  // No parameters must mean no bytes at all, because an SGR with an empty list acts as a reset.
  if (parameters.empty()) return "";
  std::string out = "\x1b[";
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (i > 0) out += ';';
    out += std::to_string(parameters[i]);
  }
  return out + "m";
}

std::string CursorPosition(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// Tracks where the device's cursor stands while a row is written.
struct Writer {
  std::string out;
  Pen pen;
  int row = 1;
  int column = 1;
  bool placed = false;  // false after a row end, where viewers differ on wrapping

  void MoveTo(int toRow, int toColumn) {
    if (placed && toRow == row && toColumn == column) return;
    // Moving forward leaves the skipped cells as the erase made them. From column 5 to 9 it sends
    // a count of 4; a gap of 1 needs no number.
    if (placed && toRow == row && toColumn > column) {
      int gap = toColumn - column;
      out += gap == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(gap) + "C";
    } else {
      out += CursorPosition(toRow, toColumn);
    }
    row = toRow;
    column = toColumn;
    placed = true;
  }

  void Put(platform::Cell cell) {
    out += Sgr(pen, PenOf(cell.attribute));
    out += static_cast<char>(cell.code);
    // After column 80 the position counts as unknown, so the next MoveTo sends an absolute
    // position.
    placed = column < platform::kTextColumns;
    ++column;
  }
};

bool Check(const platform::TextScreen& art, ScreenEnd end, std::string& error) {
  for (int row = 1; row <= platform::kTextRows; ++row) {
    for (int column = 1; column <= platform::kTextColumns; ++column) {
      if (IsControl(art.At(row, column).code)) {
        error = "control code drawn at " + std::to_string(row) + "," + std::to_string(column);
        return false;
      }
    }
  }
  // The whole cell is compared, so a blank in another colour is refused here too.
  if (art.At(platform::kTextRows, platform::kTextColumns) != kClearCell) {
    error = "row 25, column 80 is drawn: typing it would scroll the screen";
    return false;
  }
  if (end.row < 1 || end.row >= platform::kTextRows || end.column < 1 ||
      end.column > platform::kTextColumns) {
    error = "the cursor must end above row 25";
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> EncodeAnsi(const platform::TextScreen& art, ScreenEnd end, std::string& error) {
  if (!Check(art, end, error)) return std::nullopt;
  Writer writer;
  writer.out = "\x1b[0m\x1b[2J";
  // The cursor is taken to stand at row 1, column 1 after the erase, so a drawing that begins
  // there needs no cursor position.
  writer.placed = true;
  for (int row = 1; row <= platform::kTextRows; ++row) {
    for (int column = 1; column <= platform::kTextColumns; ++column) {
      platform::Cell cell = art.At(row, column);
      if (cell == kClearCell) continue;
      writer.MoveTo(row, column);
      writer.Put(cell);
    }
  }
  // The reset keeps the last cell's colours from running on into whatever is typed after the
  // picture.
  writer.out += "\x1b[0m" + CursorPosition(end.row, end.column);
  return writer.out;
}

}  // namespace kitgen
