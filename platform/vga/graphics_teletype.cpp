/*
 * Writes text into a graphics picture as a teletype would, with a cursor that moves, wraps and
 * scrolls. TeletypeWrite feeds bytes one at a time to Put, which acts on a control code or draws a
 * glyph and advances; both ways down a row go through LineFeed. The cursor lives in the caller's
 * GraphicsTeletype and holds for one modeVersion.
 */
#include "platform/vga/graphics_teletype.h"

#include <algorithm>

#include "platform/vga/font8x8.h"

namespace platform {
namespace {

constexpr std::uint8_t kForeground = 7;
constexpr std::uint8_t kBackground = 0;
constexpr int kRowBytes = kPictureWidth * kGlyphSize;

using Picture = std::array<std::uint8_t, kPictureBytes>;

void DrawGlyph(Picture& picture, int row, int column, std::uint8_t code) {
  std::uint8_t* cell = picture.data() + row * kRowBytes + column * kGlyphSize;
  for (int line = 0; line < kGlyphSize; ++line) {
    const std::uint8_t bits = kFont8x8[code * kGlyphSize + line];
    for (int x = 0; x < kGlyphSize; ++x) {
      cell[line * kPictureWidth + x] = (bits & (0x80 >> x)) ? kForeground : kBackground;
    }
  }
}

void ScrollUp(Picture& picture) {
  // The copy runs forward, so overlapping rows are read before they are overwritten.
  std::copy(picture.begin() + kRowBytes, picture.end(), picture.begin());
  std::fill(picture.end() - kRowBytes, picture.end(), kBackground);
}

void LineFeed(GraphicsTeletype& teletype, Picture& picture) {
  if (teletype.row + 1 < kTeletypeRows) {
    ++teletype.row;
  } else {
    ScrollUp(picture);
  }
}

void Put(GraphicsTeletype& teletype, Picture& picture, Speaker& speaker, std::uint8_t byte) {
  switch (byte) {
    case '\r': teletype.column = 0; return;
    case '\n': LineFeed(teletype, picture); return;
    case '\b': teletype.column = std::max(0, teletype.column - 1); return;
    case '\a': speaker.Beep(); return;
    default: break;
  }
  DrawGlyph(picture, teletype.row, teletype.column, byte);
  // Wrapping happens as soon as the last column is filled, so a full row followed by '\n' goes
  // down two rows.
  if (++teletype.column == kTeletypeColumns) {
    teletype.column = 0;
    LineFeed(teletype, picture);
  }
}

}  // namespace

void TeletypeWrite(GraphicsTeletype& teletype, Vga& vga, Speaker& speaker, std::string_view bytes) {
  // A cursor left from another mode no longer applies, so its other fields return to their
  // defaults.
  if (teletype.modeVersion != vga.modeVersion()) teletype = {.modeVersion = vga.modeVersion()};
  const PictureWrite write(vga);
  for (char byte : bytes) Put(teletype, write.pixels(), speaker, static_cast<std::uint8_t>(byte));
}

void TeletypeClear(GraphicsTeletype& teletype, Vga& vga) {
  PictureWrite(vga).pixels().fill(kBackground);
  teletype = {.modeVersion = vga.modeVersion()};
}

}  // namespace platform
