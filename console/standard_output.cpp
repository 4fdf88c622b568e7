/*
 * Sends text as bytes to a redirected output, or else to the console device. The device writes
 * from the hardware cursor, so that cursor is placed first and read back into the console cursor
 * afterwards.
 */
#include "console/standard_output.h"

#include "console/screen_output.h"
#include "platform/dos/standard_streams.h"

namespace console {

void WriteStandardOutput(ConsoleState& console, std::string_view text) {
  if (console.streams.outputRedirected) return platform::dos::WriteStandardOutputBytes(text);
  PlaceHardwareCursor(console);
  console.device.Write(text);
  TakeHardwareCursorPosition(console);
}

void StandardOutputLineEnd(ConsoleState& console) {
  if (console.streams.outputRedirected) return platform::dos::WriteStandardOutputBytes("\r\n");
  LineEnd(console);
  PlaceHardwareCursor(console);
}

}  // namespace console
