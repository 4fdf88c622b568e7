// A terminal emulator (libvterm) fed with bytes: what a user's terminal would show for them,
// the cells with their characters and colours, the cursor, and the modes the bytes set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace e2e {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct ScreenCell {
  char32_t glyph = U' ';  // the cell's first character; a blank when empty
  Rgb foreground;
  Rgb background;
  int foregroundIndex = -1;  // the palette index of an indexed colour, else -1
  int backgroundIndex = -1;
  bool defaultForeground = false;
  bool defaultBackground = false;
  bool blink = false;
  bool reverse = false;
};

class EmulatedTerminal {
 public:
  // `replyFd` receives what the terminal answers (as to a device-attributes query); -1: none.
  EmulatedTerminal(int rows, int columns, int replyFd = -1);
  ~EmulatedTerminal();
  EmulatedTerminal(const EmulatedTerminal&) = delete;
  EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

  void Feed(std::string_view bytes);
  void Resize(int rows, int columns);

  std::string RowText(int row) const;  // 1-based, UTF-8, trailing blanks removed
  std::string Text() const;            // every row, one per line
  ScreenCell CellAt(int row, int column) const;
  int cursorRow() const;  // 1-based
  int cursorColumn() const;
  bool cursorVisible() const { return cursorVisible_; }
  int cursorShape() const { return cursorShape_; }  // VTERM_PROP_CURSORSHAPE_*
  bool cursorBlink() const { return cursorBlink_; }
  int mouseMode() const { return mouseMode_; }  // VTERM_PROP_MOUSE_*
  int bells() const { return bells_; }
  // Whether the last "CSI ? n h" or "CSI ? n l" for private mode `mode` fed in set it.
  bool PrivateModeSet(int mode) const;
  // Every byte fed in.
  const std::string& bytes() const { return bytes_; }

 private:
  static int OnTermProp(int prop, void* value, void* user);
  static int OnBell(void* user);

  int replyFd_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string bytes_;
  bool cursorVisible_ = true;
  bool cursorBlink_ = true;
  int cursorShape_ = 1;
  int mouseMode_ = 0;
  int bells_ = 0;
};

}  // namespace e2e
