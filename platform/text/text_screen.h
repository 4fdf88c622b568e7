// The colour text screen of the PC in its 80x25 mode: 2,000 cells of a CP437 code and an
// attribute (background in bits 4-6, foreground in bits 0-3, blink in bit 7), and the hardware
// cursor the BIOS kept beside it. Rows and columns count from 1, row first, as the programs do.
// Every change raises a version number, the change mark hosts use to redraw only what changed.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;

struct Cell {
  std::uint8_t code = 32;
  std::uint8_t attribute = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape { ThinLine, LowerHalf };

struct HardwareCursor {
  int row = 1;
  int column = 1;
  CursorShape shape = CursorShape::ThinLine;
  bool visible = true;
  friend bool operator==(const HardwareCursor&, const HardwareCursor&) = default;
};

class TextScreen {
 public:
  TextScreen();

  // Cells outside 1..25 x 1..80 read as a blank and ignore writes.
  Cell At(int row, int column) const;
  void Put(int row, int column, Cell cell);
  // Rows top..bottom move up by one; the bottom row becomes `blank`.
  void ScrollUp(int top, int bottom, Cell blank);
  // Every cell of rows top..bottom, columns left..right becomes `blank`.
  void Fill(int top, int left, int bottom, int right, Cell blank);

  const HardwareCursor& cursor() const { return cursor_; }
  void SetCursor(const HardwareCursor& cursor);
  void MoveCursor(int row, int column);

  // Raised by every change of a cell or of the cursor.
  std::uint64_t version() const { return version_; }

 private:
  std::array<Cell, kTextRows * kTextColumns> cells_{};
  HardwareCursor cursor_{};
  std::uint64_t version_ = 0;
};

}  // namespace platform
