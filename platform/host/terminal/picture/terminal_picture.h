// Mode 13h on the terminal the program runs in, for when no window can be opened: the picture
// view of a terminal session. While mode 13h is set the picture has the terminal's alternate
// screen to itself; keys typed meanwhile reach the keyboard through the session as before.
// How it is drawn is chosen once at the start: what the terminal answers when asked (the kitty
// graphics protocol, else sixel, else half blocks), unless FLIVIEW_PICTURE says.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/host/terminal/colors.h"
#include "platform/host/terminal/picture/picture_display.h"
#include "platform/host/terminal/picture/terminal_answers.h"
#include "platform/host/terminal/raw_terminal.h"
#include "platform/host/terminal/terminal_session.h"
#include "platform/vga/vga.h"

namespace platform::terminal::picture {

// The smallest terminal that shows the picture recognisably (35x26 pixels of cells); the text
// mode needs no size of its own, since the text stays the terminal's.
inline constexpr TerminalSize kSmallestPictureTerminal{.rows = 13, .columns = 40};

// How long the terminal's answers are awaited at the start; one that answers later is swallowed.
inline constexpr Nanoseconds kAnswerPatience = std::chrono::milliseconds(500);

// What the terminal says of its colours: the mode chosen from TERM, COLORTERM and terminfo, and
// terminfo's colour count (-1 when unknown).
struct TerminalColors {
  ColorMode mode = ColorMode::Ansi16;
  int count = -1;
};

// Whether standard output is a terminal of at least kSmallestPictureTerminal; if not, `refusal`
// says why.
bool PictureFits(bool outputIsTerminal, TerminalSize size, std::string& refusal);
// The colours a terminal shows the picture in cells; none unless standard output is a terminal of
// at least kSmallestPictureTerminal with 256 colours or more, in which case `refusal` says why.
std::optional<ColorMode> PictureDepthFor(bool outputIsTerminal, TerminalSize size, TerminalColors colors,
                                         std::string& refusal);

// FLIVIEW_PICTURE: Automatic when unset.
enum class PictureSetting { Automatic, Kitty, Sixel, Cells, None };
// Empty for a value that names none of "kitty", "sixel", "cells" and "none".
std::optional<PictureSetting> ParsePictureSetting(const char* value);

// The kind the setting forces, else what the terminal answered: kitty first (full colour), then
// sixel; cells when it answered neither or nothing.
PictureKind ChoosePictureKind(PictureSetting setting, const TerminalAnswers& answers);

// A cell's size in pixels from the answers, else from the kernel's text area in pixels (both
// over `size`); 0x0 when nothing says.
PixelSize CellPixels(const TerminalAnswers& answers, PixelSize kernelArea, TerminalSize size);

class TerminalPicture {
 public:
  // Null unless the setting and `terminal` (null when there is none) allow a picture;
  // `refusal` then says why. Asks the terminal what it shows, unless the setting says.
  static std::unique_ptr<TerminalPicture> Open(RawTerminal* terminal, PictureSetting setting,
                                               std::string& refusal);
  explicit TerminalPicture(const PictureDisplay& display) : display_(display) {}

  PictureKind kind() const { return display_.kind; }

  // Draws what changed on the session's terminal. While the picture shows, the session's
  // closing bytes leave the alternate screen, so every way out of the program gives the user's
  // own screen back.
  void Present(const Vga& vga, TerminalSession& session);

  // A picture is drawn that the terminal has not taken whole yet: the next Present sends more.
  bool HasUnsent() const { return !unsent_.empty(); }
  // The terminal changed size: it may have lost cells the renderer believes drawn (a shrink
  // and a grow back between two draws leave the size it knew), so the next Present draws the
  // picture whole, on the picture's screen it is already on.
  void Redraw() { ForgetPicture(display_); }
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
