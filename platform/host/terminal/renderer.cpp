#include "platform/host/terminal/renderer.h"

#include <algorithm>

#include "platform/text/cp437.h"

namespace platform::terminal {
namespace {

int ForegroundOf(std::uint8_t attribute) { return attribute & 0x0F; }
int BackgroundOf(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }
bool BlinksIn(std::uint8_t attribute) { return (attribute & 0x80) != 0; }

std::size_t GlyphBytes(std::uint8_t code) {
  const char32_t glyph = DisplayedGlyphOf(code);
  return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : 3;
}

void AppendGlyph(std::string& out, std::uint8_t code) { AppendUtf8(out, DisplayedGlyphOf(code)); }

// The PC's cursor blinks; DECSCUSR 3 is a blinking underline, 1 a blinking block. The Linux
// console sizes its cursor in eighths of the cell: 2 is the underline, 4 the lower half.
std::string ShapeSequence(CursorStyle style, CursorShape shape) {
  const bool thin = shape == CursorShape::ThinLine;
  if (style == CursorStyle::LinuxConsole) return thin ? "\x1b[?2c" : "\x1b[?4c";
  return thin ? "\x1b[3 q" : "\x1b[1 q";
}

bool BrightForeground(std::uint8_t attribute) { return (ForegroundOf(attribute) & 8) != 0; }

// The Linux console makes 90-97 bold as well, and 30-37 leave the boldness as it was: a dark
// foreground after a bright one must end it there.
bool EndsBoldness(ColorMode mode, std::optional<std::uint8_t> from, std::uint8_t to) {
  return mode == ColorMode::Ansi16 && from && BrightForeground(*from) && !BrightForeground(to);
}

std::string& Separated(std::string& parameters) {
  if (!parameters.empty()) parameters += ';';
  return parameters;
}

// Only what differs from the attribute in effect; from an unknown state, a reset and all of it.
std::string SgrParameters(ColorMode mode, std::optional<std::uint8_t> from, std::uint8_t to) {
  std::string parameters = from ? "" : "0";
  const bool wasBlinking = from && BlinksIn(*from);
  if (BlinksIn(to) != wasBlinking) Separated(parameters) += BlinksIn(to) ? "5" : "25";
  if (EndsBoldness(mode, from, to)) Separated(parameters) += "22";
  if (!from || ForegroundOf(*from) != ForegroundOf(to)) {
    AppendColor(Separated(parameters), mode, ForegroundOf(to), Layer::Foreground);
  }
  if (!from || BackgroundOf(*from) != BackgroundOf(to)) {
    AppendColor(Separated(parameters), mode, BackgroundOf(to), Layer::Background);
  }
  return parameters;
}

}  // namespace

std::string DefaultCursorShape(CursorStyle style) {
  return style == CursorStyle::LinuxConsole ? "\x1b[?0c" : "\x1b[0 q";
}

std::string FrameRenderer::Render(const Frame& frame) {
  std::string out;
  for (int row = 1; row <= kTextRows; ++row) DrawRow(out, frame, row);
  PlaceCursor(out, frame.cursor);
  shown_ = frame;
  return out;
}

void FrameRenderer::Forget() {
  shown_.reset();
  position_ = {};
  attribute_.reset();
  cursorVisible_.reset();
  cursorShape_.reset();
}

std::string FrameRenderer::CellAlone(Cell cell, int row, int column) const {
  std::string out =
      CursorMove({}, row, column) + "\x1b[" + SgrParameters(colorMode_, {}, cell.attribute) + 'm';
  AppendGlyph(out, cell.code);
  return out + "\x1b[0m";
}

bool FrameRenderer::Changed(const Frame& frame, int row, int column) const {
  return !shown_ || shown_->At(row, column) != frame.At(row, column);
}

void FrameRenderer::DrawRow(std::string& out, const Frame& frame, int row) {
  for (int column = 1; column <= kTextColumns; ++column) {
    if (!Changed(frame, row, column)) continue;
    MoveToCell(out, frame, row, column);
    DrawCell(out, frame.At(row, column), row, column);
  }
}

void FrameRenderer::MoveToCell(std::string& out, const Frame& frame, int row, int column) {
  const std::string move = CursorMove(position_, row, column);
  if (move.empty()) return;
  if (GapIsCheaper(frame, row, column, move.size())) {
    for (int gap = position_.column; gap < column; ++gap) DrawCell(out, frame.At(row, gap), row, gap);
    return;
  }
  out += move;
  position_ = {row, column};
}

// Rewriting the few unchanged cells up to the next change costs less than moving over them
// when they need no colour change.
bool FrameRenderer::GapIsCheaper(const Frame& frame, int row, int column, std::size_t moveBytes) const {
  if (position_.row != row || position_.column == 0 || position_.column > column || !attribute_) return false;
  std::size_t bytes = 0;
  for (int gap = position_.column; gap < column; ++gap) {
    const Cell cell = frame.At(row, gap);
    if (cell.attribute != *attribute_) return false;
    bytes += GlyphBytes(cell.code);
    if (bytes >= moveBytes) return false;
  }
  return true;
}

void FrameRenderer::DrawCell(std::string& out, Cell cell, int row, int column) {
  SetAttribute(out, cell.attribute);
  AppendGlyph(out, cell.code);
  // After the last column the terminal may hold the cursor there waiting to wrap.
  position_ = {row, column == kTextColumns ? 0 : column + 1};
}

void FrameRenderer::SetAttribute(std::string& out, std::uint8_t attribute) {
  if (attribute_ == attribute) return;
  out += "\x1b[" + SgrParameters(colorMode_, attribute_, attribute) + 'm';
  attribute_ = attribute;
}

void FrameRenderer::PlaceCursor(std::string& out, const HardwareCursor& cursor) {
  if (!cursor.visible) {
    if (cursorVisible_ != false) out += "\x1b[?25l";
    cursorVisible_ = false;
    return;
  }
  if (cursorShape_ != cursor.shape) out += ShapeSequence(cursorStyle_, cursor.shape);
  cursorShape_ = cursor.shape;
  const int row = std::clamp(cursor.row, 1, kTextRows);
  const int column = std::clamp(cursor.column, 1, kTextColumns);
  out += CursorMove(position_, row, column);
  position_ = {row, column};
  if (cursorVisible_ != true) out += "\x1b[?25h";
  cursorVisible_ = true;
}

}  // namespace platform::terminal
