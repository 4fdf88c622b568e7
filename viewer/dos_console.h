// DOS standard input and output as the viewer has them. Output in a text mode goes to the
// terminal, which is the console; in mode 13h it is drawn into the picture by the BIOS
// teletype. A line typed at the console is read from the one keyboard buffer with DOS's echo
// and editing. Redirected input and output are plain bytes; written text then keeps Linux's
// LF line ends, while the console gets CR LF as a DOS program's text stream did.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/command_interpreter.h"
#include "platform/dos/standard_streams.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "viewer/graphics_teletype.h"

namespace viewer {

// The outside ends of the viewer's standard streams.
class ConsolePorts {
 public:
  virtual ~ConsolePorts() = default;
  // The terminal as the text-mode console: the bytes as they are.
  virtual void WriteTerminal(std::string_view bytes) = 0;
  // The terminal blank with the cursor home, as a mode set or cls left the screen.
  virtual void ClearTerminal() = 0;
  virtual void WriteRedirected(std::string_view bytes) = 0;
  // The next byte of redirected input; nothing at its end.
  virtual std::optional<char> ReadRedirected() = 0;
};

struct DosConsole {
  platform::Machine& machine;
  platform::Host& host;
  ConsolePorts& ports;
  platform::dos::StandardStreams streams;
  GraphicsTeletype teletype{};
};

// `text` as a C text stream writes it: "\n" is a line end.
void WriteText(DosConsole& console, std::string_view text);
void WriteLine(DosConsole& console, std::string_view text);
// One whole line without its line end; nothing at the end of input before any character.
// Ctrl+C typed at the console ends the program, as DOS's break handler did.
std::optional<std::string> ReadLine(DosConsole& console);

// The console as the command interpreter sees it.
class DosConsoleIo final : public platform::dos::ConsoleIo {
 public:
  explicit DosConsoleIo(DosConsole& console) : console_(console) {}
  void Write(std::string_view bytes) override;
  bool ReadLine(std::string& line) override;
  void ClearScreen() override;

 private:
  DosConsole& console_;
};

}  // namespace viewer
