/*
 * Builds the candidate byte strings for a cursor move and keeps the shortest. The absolute
 * position is the starting choice, and relative routes replace it only where the known part of the
 * current position permits them.
 */
#include "platform/host/terminal/cursor_motion.h"

#include <string_view>

namespace platform::terminal {
namespace {

std::string Csi(int count, char final) {
  std::string out = "\x1b[";
  // A count of 1 is the default of these sequences, so leaving it out saves a byte.
  if (count != 1) out += std::to_string(count);
  out += final;
  return out;
}

std::string Absolute(int row, int column) {
  if (row == 1 && column == 1) return "\x1b[H";
  std::string out = "\x1b[";
  out += std::to_string(row);
  if (column != 1) {
    out += ';';
    out += std::to_string(column);
  }
  out += 'H';
  return out;
}

std::string Joined(std::string_view first, const std::string& second, const std::string& third) {
  std::string out(first);
  out += second;
  out += third;
  return out;
}

std::string Vertical(int from, int to) {
  if (to == from) return "";
  if (to == from + 1) return "\n";
  return to > from ? Csi(to - from, 'B') : Csi(from - to, 'A');
}

std::string Horizontal(int from, int to) {
  if (to == from) return "";
  if (to == from - 1) return "\b";
  return to > from ? Csi(to - from, 'C') : Csi(from - to, 'D');
}

}  // namespace

std::string CursorMove(TerminalPosition from, int row, int column) {
  if (from.row == row && from.column == column) return "";
  std::string best = Absolute(row, column);
  if (from.row == 0) return best;
  auto consider = [&best](std::string candidate) {
    // Strictly shorter, so on a tie the earlier candidate stays, the absolute one first.
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  // A carriage return first also ends a pending wrap, so it is safe from any column.
  consider(Joined("\r", Vertical(from.row, row), Horizontal(1, column)));
  // Needs a known column. From column 30 to 2 this takes five bytes, and the return followed by
  // one step right takes four.
  if (from.column != 0) consider(Joined("", Vertical(from.row, row), Horizontal(from.column, column)));
  return best;
}

}  // namespace platform::terminal
