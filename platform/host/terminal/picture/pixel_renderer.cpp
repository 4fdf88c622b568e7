#include "platform/host/terminal/picture/pixel_renderer.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/host/terminal/control_sequences.h"

namespace platform::terminal::picture {
namespace {

// The rows of pixels from `first` to `last` that differ between the two pictures; empty when
// none does.
std::pair<int, int> ChangedRows(const ScaledPicture& before, const ScaledPicture& after) {
  const auto width = static_cast<std::size_t>(after.size.width);
  int first = -1, last = -1;
  for (int y = 0; y < after.size.height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * width;
    if (std::memcmp(before.pixels.data() + at, after.pixels.data() + at, width) == 0) continue;
    if (first < 0) first = y;
    last = y;
  }
  return {first, last};
}

void MoveToRow(int row, std::string& out) {
  out += "\x1b[";
  AppendNumber(out, static_cast<unsigned>(row + 1));
  out += 'H';
}

std::span<const std::uint8_t> Rows(const ScaledPicture& picture, int first) {
  return std::span(picture.pixels).subspan(static_cast<std::size_t>(first) * picture.size.width);
}

// The sixel rows from the cell row of `first` to the end of the cell row of `last`.
void DrawSixelRows(DrawnPixels& drawn, int cellHeight, int first, int last, std::string& out) {
  const int top = first / cellHeight * cellHeight;
  const int bottom = std::min(drawn.next.size.height, (last / cellHeight + 1) * cellHeight);
  MoveToRow(top / cellHeight, out);
  drawn.sixel.Encode(Rows(drawn.next, top), drawn.next.size.width, bottom - top, drawn.dac, out);
}

}  // namespace

PixelSize PixelArea(PixelProtocol protocol, TerminalSize size, PixelGeometry geometry) {
  const int rows = protocol == PixelProtocol::Sixel ? size.rows - 1 : size.rows;
  PixelSize area{size.columns * geometry.cell.width, rows * geometry.cell.height};
  if (geometry.limit.width > 0) area.width = std::min(area.width, geometry.limit.width);
  if (geometry.limit.height > 0) area.height = std::min(area.height, geometry.limit.height);
  return FitPixels(area);
}

void RenderPixels(PixelProtocol protocol, const std::array<std::uint8_t, kPictureBytes>& picture,
                  const std::array<DacColor, 256>& dac, TerminalSize size, PixelGeometry geometry,
                  DrawnPixels& drawn, std::string& out) {
  const PixelSize area = PixelArea(protocol, size, geometry);
  ScalePicture(picture, area, drawn.next);
  // A new DAC changes every pixel but needs no clearing, which would blink.
  const bool clear = !drawn.screenKnown || drawn.terminal != size || drawn.shown.size != area;
  const bool whole = clear || drawn.dac != dac;
  if (clear) out += "\x1b[0;48;2;0;0;0m\x1b[2J";  // the margins black, as the monitor showed them
  drawn.screenKnown = true;
  drawn.terminal = size;
  drawn.dac = dac;
  const auto [first, last] = whole ? std::pair{0, area.height - 1} : ChangedRows(drawn.shown, drawn.next);
  if (first >= 0) {
    if (protocol == PixelProtocol::Kitty) {
      MoveToRow(0, out);
      drawn.kitty.Encode(drawn.next.pixels, area.width, area.height, dac, out);
    } else {
      DrawSixelRows(drawn, geometry.cell.height, first, last, out);
    }
  }
  std::swap(drawn.shown, drawn.next);
}

}  // namespace platform::terminal::picture
