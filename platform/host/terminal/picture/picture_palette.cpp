/*
 * Turns the DAC's table into terminal colours and keeps the result, so an unchanged palette costs
 * one comparison.
 */
#include "platform/host/terminal/picture/picture_palette.h"

namespace platform::terminal::picture {

Rgb WidenDacColor(DacColor color) {
  return {WidenDacLevel(color.red), WidenDacLevel(color.green), WidenDacLevel(color.blue)};
}

const std::array<TerminalColor, 256>& TerminalPalette::Map(const std::array<DacColor, 256>& dac,
                                                           ColorMode mode) {
  // Without valid_, a first DAC equal to the initial dac_ would return colours never computed.
  if (valid_ && mode == mode_ && dac == dac_) return colors_;
  for (std::size_t i = 0; i < dac.size(); ++i) colors_[i] = TerminalColorOf(WidenDacColor(dac[i]), mode);
  dac_ = dac;
  mode_ = mode;
  valid_ = true;
  return colors_;
}

}  // namespace platform::terminal::picture
