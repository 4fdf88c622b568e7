// The DOS console of a program whose text screen is the terminal it runs in: in a text mode
// the bytes go to the terminal, the glyphs of code page 437 as Unicode; in mode 13h the BIOS
// teletype draws them into the picture with the 8x8 font, as the BIOS did.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "platform/dos/console_output.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/vga/graphics_teletype.h"

namespace platform::display {

// Bytes out to the terminal, as they are.
using TerminalWriter = std::function<void(std::string_view bytes)>;

class TerminalConsole final : public dos::ConsoleOutput {
 public:
  TerminalConsole(Machine& machine, Host& host, TerminalWriter terminal)
      : machine_(machine), host_(host), terminal_(std::move(terminal)) {}

  void Write(std::string_view bytes) override;
  // The teletype acts on the controls it knows, so the picture shows a question mark for each.
  void WriteGlyphs(std::string_view codes) override;
  // In a text mode the terminal blank with the cursor home, as a mode set or cls left the screen.
  void Clear() override;

  const GraphicsTeletype& teletype() const { return teletype_; }

 private:
  Machine& machine_;
  Host& host_;
  TerminalWriter terminal_;
  GraphicsTeletype teletype_{};
};

}  // namespace platform::display
