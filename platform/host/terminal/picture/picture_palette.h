// The DAC's 256 colours as a terminal shows them: widened to 8 bits a component, in 24-bit
// colour where the terminal has it, else as the nearest of xterm's 256.
#pragma once

#include <array>

#include "platform/host/terminal/colors.h"
#include "platform/vga/vga.h"

namespace platform::terminal::picture {

Rgb WidenDacColor(DacColor color);

// The terminal colour of every DAC entry, worked out again only when the DAC changed.
class TerminalPalette {
 public:
  const std::array<TerminalColor, 256>& Map(const std::array<DacColor, 256>& dac, ColorMode mode);

 private:
  std::array<DacColor, 256> dac_{};
  ColorMode mode_ = ColorMode::TrueColor;
  bool valid_ = false;
  std::array<TerminalColor, 256> colors_{};
};

}  // namespace platform::terminal::picture
