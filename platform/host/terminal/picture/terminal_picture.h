// Mode 13h on the terminal the program runs in, for when no window can be opened: the picture
// view of a terminal session. While mode 13h is set the picture has the terminal's alternate
// screen to itself; keys typed meanwhile reach the keyboard through the session as before.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/host/terminal/colors.h"
#include "platform/host/terminal/picture/picture_display.h"
#include "platform/host/terminal/raw_terminal.h"
#include "platform/host/terminal/terminal_session.h"
#include "platform/vga/vga.h"

namespace platform::terminal::picture {

// The smallest terminal that shows the picture recognisably (35x26 pixels of cells); the text
// mode needs no size of its own, since the text stays the terminal's.
inline constexpr TerminalSize kSmallestPictureTerminal{.rows = 13, .columns = 40};

// What the terminal says of its colours: the mode chosen from TERM, COLORTERM and terminfo, and
// terminfo's colour count (-1 when unknown).
struct TerminalColors {
  ColorMode mode = ColorMode::Ansi16;
  int count = -1;
};

// The colours a terminal shows the picture in; none unless standard output is a terminal of
// at least kSmallestPictureTerminal with 256 colours or more, in which case `refusal` says why.
std::optional<ColorMode> PictureDepthFor(bool outputIsTerminal, TerminalSize size, TerminalColors colors,
                                         std::string& refusal);

class TerminalPicture {
 public:
  // Null unless PictureDepthFor allows one for `terminal` (null when there is none), whose
  // colours TERM, COLORTERM and terminfo tell; `refusal` then says why.
  static std::unique_ptr<TerminalPicture> Open(const RawTerminal* terminal, std::string& refusal);
  explicit TerminalPicture(ColorMode depth) { display_.depth = depth; }

  // Draws what changed on the session's terminal. While the picture shows, the session's
  // closing bytes leave the alternate screen, so every way out of the program gives the user's
  // own screen back.
  void Present(const Vga& vga, TerminalSession& session);

  // A picture is drawn that the terminal has not taken whole yet: the next Present sends more.
  bool HasUnsent() const { return !unsent_.empty(); }
  // The terminal changed size: it may have lost cells the renderer believes drawn (a shrink
  // and a grow back between two draws leave the size it knew), so the next Present draws the
  // picture whole, on the picture's screen it is already on.
  void Redraw() { ForgetDrawnPicture(display_.drawn); }
  // The terminal was given back and taken again (a stop and SIGCONT): the next Present enters
  // the picture's screen anew and draws it whole.
  void Forget() {
    display_.showing = false;
    unsent_.clear();
  }

 private:
  PictureDisplay display_;
  std::string out_;
  std::string unsent_;  // drawn, but not yet taken by the terminal
};

}  // namespace platform::terminal::picture
