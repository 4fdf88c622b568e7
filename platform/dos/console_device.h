// The DOS console device with the ANSI.SYS driver loaded: what DOS standard output goes through
// onto the text screen. Bytes are BIOS teletype output (glyph at the hardware cursor in the
// current attribute, CR, LF, BS, BEL, TAB, wrap after column 80, a line feed on row 25 scrolls
// all 25 rows) with the ANSI escape sequences of the kit's screens interpreted between them.
// Keyboard re-assignment and cursor reports are ignored: a screen file can never type keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/dos/console_output.h"
#include "platform/text/speaker.h"
#include "platform/text/text_screen.h"

namespace platform::dos {

class ConsoleDevice final : public ConsoleOutput {
 public:
  ConsoleDevice(TextScreen& screen, Speaker& speaker);
  ~ConsoleDevice() override;
  ConsoleDevice(const ConsoleDevice&) = delete;
  ConsoleDevice& operator=(const ConsoleDevice&) = delete;

  // Interprets the bytes at the hardware cursor; a sequence may be split across calls.
  void Write(std::string_view bytes) override;
  // Each code as its glyph at the hardware cursor, as the BIOS wrote a character with its
  // attribute.
  void WriteGlyphs(std::string_view codes) override;
  // The whole screen blank in the current attribute, the cursor home.
  void Clear() override;

  std::uint8_t attribute() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::dos
