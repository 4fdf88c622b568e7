/*
 * Feeds bytes to a libvterm terminal and reads the resulting cells, cursor and modes back. Feeding
 * drives everything: libvterm updates its screen, reports property changes and bells through
 * callbacks that store them in the object, and sends its answers to the reply descriptor. The raw
 * bytes are kept as well, since private modes are looked up in them. Rows and columns are 1-based
 * here and 0-based inside libvterm.
 */
#include "tests/support/e2e/emulated_terminal.h"

#include <unistd.h>
#include <vterm.h>

#include "platform/text/cp437.h"

namespace e2e {
namespace {

// Writes may be partial, so it loops until the whole reply is out. A failed write drops the rest,
// and a negative descriptor discards the reply.
void ForwardReply(const char* bytes, size_t length, void* user) {
  const int fd = *static_cast<int*>(user);
  while (fd >= 0 && length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

}  // namespace

EmulatedTerminal::EmulatedTerminal(int rows, int columns, int replyFd) : replyFd_(replyFd) {
  vterm_ = vterm_new(rows, columns);
  vterm_set_utf8(vterm_, 1);
  // libvterm keeps the address of replyFd_, so the object must stay where it is while the terminal
  // lives.
  vterm_output_set_callback(vterm_, ForwardReply, &replyFd_);
  screen_ = vterm_obtain_screen(vterm_);
  // libvterm keeps the pointer to this table and does not copy it, hence the static. The lambda
  // turns the enum into an int, so the class can declare its handler without libvterm's types.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
      return OnTermProp(static_cast<int>(prop), value, user);
    };
    c.bell = OnBell;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // As xterm has it: a program may switch to the alternate screen and back to the kept one.
  vterm_screen_enable_altscreen(screen_, 1);
  // libvterm wants a reset before the screen is used; it comes after the callbacks are set, so
  // they hear of the properties it initialises.
  vterm_screen_reset(screen_, 1);
}

EmulatedTerminal::~EmulatedTerminal() { vterm_free(vterm_); }

void EmulatedTerminal::Feed(std::string_view bytes) {
  bytes_.append(bytes);
  vterm_input_write(vterm_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

void EmulatedTerminal::Resize(int rows, int columns) { vterm_set_size(vterm_, rows, columns); }

// Returning 1 tells libvterm that the property was handled.
int EmulatedTerminal::OnTermProp(int prop, void* value, void* user) {
  auto* self = static_cast<EmulatedTerminal*>(user);
  const VTermValue& v = *static_cast<VTermValue*>(value);
  switch (prop) {
    case VTERM_PROP_CURSORVISIBLE: self->cursorVisible_ = v.boolean; break;
    case VTERM_PROP_CURSORBLINK: self->cursorBlink_ = v.boolean; break;
    case VTERM_PROP_CURSORSHAPE: self->cursorShape_ = v.number; break;
    case VTERM_PROP_MOUSE: self->mouseMode_ = v.number; break;
    default: break;
  }
  return 1;
}

int EmulatedTerminal::OnBell(void* user) {
  ++static_cast<EmulatedTerminal*>(user)->bells_;
  return 1;
}

std::string EmulatedTerminal::RowText(int row) const {
  int rows = 0, columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  std::string text;
  for (int column = 1; column <= columns; ++column) platform::AppendUtf8(text, CellAt(row, column).glyph);
  // For a blank row npos + 1 wraps to 0 and the text is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string EmulatedTerminal::Text() const {
  int rows = 0, columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  std::string text;
  for (int row = 1; row <= rows; ++row) text += RowText(row) + "\n";
  return text;
}

ScreenCell EmulatedTerminal::CellAt(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  ScreenCell result;
  result.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  result.defaultForeground = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg);
  result.defaultBackground = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
  // The default flags and palette indexes must be read before the conversion below, which rewrites
  // both colours as plain RGB and loses them.
  if (VTERM_COLOR_IS_INDEXED(&cell.fg)) result.foregroundIndex = cell.fg.indexed.idx;
  if (VTERM_COLOR_IS_INDEXED(&cell.bg)) result.backgroundIndex = cell.bg.indexed.idx;
  vterm_screen_convert_color_to_rgb(screen_, &cell.fg);
  vterm_screen_convert_color_to_rgb(screen_, &cell.bg);
  result.foreground = {cell.fg.rgb.red, cell.fg.rgb.green, cell.fg.rgb.blue};
  result.background = {cell.bg.rgb.red, cell.bg.rgb.green, cell.bg.rgb.blue};
  result.blink = cell.attrs.blink;
  result.reverse = cell.attrs.reverse;
  return result;
}

int EmulatedTerminal::cursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row + 1;
}

int EmulatedTerminal::cursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col + 1;
}

// The later of the two sequences wins: for mode 25, "ESC[?25h" followed by "ESC[?25l" gives false.
// The final letter is part of the search, so mode 10 does not match "ESC[?1049h".
bool EmulatedTerminal::PrivateModeSet(int mode) const {
  const std::string stem = "\x1b[?" + std::to_string(mode);
  const std::size_t on = bytes_.rfind(stem + "h");
  const std::size_t off = bytes_.rfind(stem + "l");
  if (on == std::string::npos) return false;
  return off == std::string::npos || on > off;
}

}  // namespace e2e
