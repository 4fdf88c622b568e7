// DOS standard input and output of a program that runs the interpreter on the text screen:
// output goes through the console device, and a line is read from the machine's keyboard with
// DOS's buffered-input editing (echo, Backspace, Escape to start over, at most 127 characters).
#pragma once

#include "platform/dos/command_interpreter.h"
#include "platform/dos/console_device.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace platform::dos {

inline constexpr std::size_t kMaxInputLine = 127;

class DeviceConsoleIo final : public ConsoleIo {
 public:
  DeviceConsoleIo(ConsoleDevice& device, Machine& machine, Host& host)
      : device_(device), machine_(machine), host_(host) {}

  void Write(std::string_view bytes) override { device_.Write(bytes); }
  // Waits for keys through the host; Enter ends the line and moves to the next one. The
  // console never ends its input, so this always gives a line.
  bool ReadLine(std::string& line) override;
  // The whole screen blank in the device's attribute, the cursor home.
  void ClearScreen() override;

 private:
  KeyCode NextKey();
  void Erase(std::string& line, std::size_t count);

  ConsoleDevice& device_;
  Machine& machine_;
  Host& host_;
};

}  // namespace platform::dos
