// The group's name, "QOrV", in big letters of half-block pixels: twelve pixel rows (six text
// rows) in a top-to-bottom colour ramp, with a drop shadow one pixel down and right.
#pragma once

#include <string_view>

#include "platform/text/text_screen.h"
#include "tools/kitgen/canvas.h"

namespace kitgen {

inline constexpr int kLogoColumns = 61;
inline constexpr int kLogoRows = 7;

// Colours of the twelve pixel rows, top first, and of the shadow, as palette letters of
// canvas.h's PixelArt: "0bgcrmyw8BGCRMYW".
struct LogoColours {
  std::string_view ramp;
  char shadow = '8';
};

inline constexpr LogoColours kIceLogo{"WWCCCcBBBbbb", '8'};

// The cells the logo covers when drawn at (row, column).
Area LogoArea(int row, int column);

void DrawLogo(platform::TextScreen& screen, int row, int column, const LogoColours& colours);

}  // namespace kitgen
