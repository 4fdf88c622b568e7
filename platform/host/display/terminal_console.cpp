#include "platform/host/display/terminal_console.h"

#include <algorithm>
#include <string>

#include "platform/text/cp437.h"

namespace platform::display {
namespace {

constexpr std::string_view kClearTerminal = "\x1b[H\x1b[2J";

// The controls the BIOS teletype acts on, and the tab the terminal expands as DOS did. Every
// other code was a glyph on the PC's screen; sent raw, an Escape in a file name of the listing
// could drive the terminal.
bool TerminalActsOn(std::uint8_t code) {
  return code == '\a' || code == '\b' || code == '\t' || code == '\n' || code == '\r';
}

// Terminals speak UTF-8, so characters above 127 and control codes go out as the glyphs code
// page 437 gives them.
std::string TerminalBytes(std::string_view bytes) {
  std::string out;
  for (char byte : bytes) {
    const auto code = static_cast<std::uint8_t>(byte);
    if ((code >= 0x20 && code < 0x80) || TerminalActsOn(code)) {
      out += byte;
    } else {
      AppendUtf8(out, GlyphOf(code));
    }
  }
  return out;
}

}  // namespace

void TerminalConsole::Write(std::string_view bytes) {
  if (machine_.vga.mode() != kGraphicsMode) return terminal_(TerminalBytes(bytes));
  TeletypeWrite(teletype_, machine_.vga, machine_.speaker, bytes);
  host_.Present();
}

void TerminalConsole::WriteGlyphs(std::string_view codes) {
  if (machine_.vga.mode() != kGraphicsMode) {
    std::string out;
    for (char code : codes) AppendUtf8(out, GlyphOf(static_cast<std::uint8_t>(code)));
    return terminal_(out);
  }
  std::string shown(codes);
  std::replace_if(
      shown.begin(), shown.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x20; }, '?');
  Write(shown);
}

void TerminalConsole::Clear() {
  if (machine_.vga.mode() != kGraphicsMode) return terminal_(kClearTerminal);
  TeletypeClear(teletype_, machine_.vga);
  host_.Present();
}

}  // namespace platform::display
