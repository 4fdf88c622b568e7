// DOS standard input and output (handles 0 and 1) of a program. While they are the console,
// output shows through the console output and a line is typed on the machine's keyboard with
// DOS's buffered input, waiting for keys through the host. Redirected, both are plain bytes:
// a line is read up to its line feed, a carriage return before it dropped.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/buffered_input.h"
#include "platform/dos/console_io.h"
#include "platform/dos/console_output.h"
#include "platform/dos/standard_streams.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace platform::dos {

class StandardIo final : public ConsoleIo {
 public:
  // `lineBytes`: what a line keeps. Typed at the console a full line takes no more and beeps;
  // from a redirected input the rest of the line is read and dropped, so a line of any length
  // takes no more memory than that.
  StandardIo(Machine& machine, Host& host, ConsoleOutput& console, Redirection& redirection,
             StandardStreams streams, std::size_t lineBytes = kMaxInputLine)
      : StandardIo(machine, host, console, &redirection, streams, lineBytes) {}
  // Both streams are the console.
  StandardIo(Machine& machine, Host& host, ConsoleOutput& console, std::size_t lineBytes = kMaxInputLine)
      : StandardIo(machine, host, console, nullptr, {}, lineBytes) {}

  // The bytes as they are.
  void Write(std::string_view bytes) override;
  // A redirected output has no glyphs for control codes: it gets a question mark for each.
  void WriteGlyphs(std::string_view codes) override;
  // A redirected output is left as it is.
  void Clear() override;
  // At the console a line always comes, or the break; End only at the end of redirected input.
  LineRead ReadLine(std::string& line) override;
  // A plain line feed in a redirected output, as WriteText writes it there.
  std::string_view LineEnd() const override { return streams_.outputRedirected ? "\n" : "\r\n"; }

  // `text` as a C text stream writes it: "\n" is a line end, CR LF on the console and a plain
  // line feed in a redirected output, as Linux keeps its text.
  void WriteText(std::string_view text);

 private:
  // `redirection` is null only when neither stream is redirected.
  StandardIo(Machine& machine, Host& host, ConsoleOutput& console, Redirection* redirection,
             StandardStreams streams, std::size_t lineBytes)
      : machine_(machine),
        host_(host),
        console_(console),
        redirection_(redirection),
        streams_(streams),
        lineBytes_(lineBytes) {}

  LineRead ReadConsoleLine(std::string& line);
  LineRead ReadRedirectedLine(std::string& line);

  Machine& machine_;
  Host& host_;
  ConsoleOutput& console_;
  Redirection* redirection_;
  StandardStreams streams_;
  std::size_t lineBytes_;
};

// A line read under DOS's own break handler (interrupt 23h), which a program keeps unless it
// sets its own: the break ends the program with exit code 0. False at the end of input.
bool ReadLineOrBreak(ConsoleIo& io, std::string& line);

}  // namespace platform::dos
