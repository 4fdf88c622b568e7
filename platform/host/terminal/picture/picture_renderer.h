// Mode 13h's picture drawn on a colour terminal. Each cell is the upper half block with the
// upper pixel as foreground and the lower one as background. The renderer remembers the colour
// pair it last sent to every cell, so a frame sends only the cells that changed: runs of them
// without cursor moves, a cursor move only over cells it skips, one SGR per change of colour.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/terminal/picture/picture_layout.h"
#include "platform/host/terminal/picture/picture_palette.h"
#include "platform/vga/vga.h"

namespace platform::terminal::picture {

inline constexpr TerminalColor kUnknownColor = 0xFFFFFFFF;

struct CellColors {
  TerminalColor upper = kUnknownColor;
  TerminalColor lower = kUnknownColor;
  friend bool operator==(const CellColors&, const CellColors&) = default;
};

struct CursorPosition {
  int row = 0;  // counted from 0
  int column = 0;
  friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

// What the terminal shows, as far as the renderer put it there. Until `screenKnown`, the next
// render clears the screen and draws every cell.
struct DrawnPicture {
  bool screenKnown = false;
  PictureLayout layout;
  ColorMode depth = ColorMode::TrueColor;
  std::vector<CellColors> cells;  // layout.rows x layout.columns, row by row
  std::vector<int> sourceColumns;
  std::vector<int> sourceRows;
  CellColors pen;  // the SGR colours in force, foreground as upper
  std::optional<CursorPosition> cursor;
  TerminalPalette palette;
};

using PictureBytes = std::array<std::uint8_t, kPictureBytes>;
using DacColors = std::array<DacColor, 256>;

// Appends to `out` the bytes that bring a terminal of `size` from `drawn` to the picture with
// the DAC's colours. A new size or depth redraws the whole screen at the new scale.
void RenderPicture(const PictureBytes& picture, const DacColors& dac, TerminalSize size, ColorMode depth,
                   DrawnPicture& drawn, std::string& out);

// The next render draws everything again, e.g. after someone else wrote to the terminal.
void ForgetDrawnPicture(DrawnPicture& drawn);

// The picture gets the alternate screen with the cursor hidden; leaving it brings back the
// terminal's own screen and cursor as they were. The leaving bytes are also what a way out of
// the program must write while the picture shows.
inline constexpr std::string_view kEnterPictureScreen = "\x1b[?1049h\x1b[?25l";
inline constexpr std::string_view kLeavePictureScreen = "\x1b[0m\x1b[?25h\x1b[?1049l";
void EnterPictureScreen(DrawnPicture& drawn, std::string& out);
void LeavePictureScreen(DrawnPicture& drawn, std::string& out);

}  // namespace platform::terminal::picture
