// The BIOS teletype (interrupt 10h, function 0Eh) in mode 13h: DOS standard output drawn into
// the picture as 40 columns by 25 rows of 8x8 glyphs, each cell in colour 7 on 0 as DOS asked
// for it. Carriage return, line feed, backspace and bell act as in text mode; a line feed on
// the last row moves the whole picture up by one text row. A mode set puts the cursor home.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text/speaker.h"
#include "platform/vga/vga.h"

namespace platform {

inline constexpr int kTeletypeColumns = 40;
inline constexpr int kTeletypeRows = 25;

struct GraphicsTeletype {
  int row = 0;
  int column = 0;
  std::uint64_t modeVersion = 0;  // of the mode set the cursor belongs to
};

void TeletypeWrite(GraphicsTeletype& teletype, Vga& vga, Speaker& speaker, std::string_view bytes);
// What cls did in mode 13h: the picture in the background colour, the cursor home.
void TeletypeClear(GraphicsTeletype& teletype, Vga& vga);

}  // namespace platform
