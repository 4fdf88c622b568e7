// Turns the bytes a terminal sends into what the PC's keyboard and mouse would have given:
// key codes as interrupt 16h returned them (scan code high, character low) and mouse states in
// the driver's units (8 per cell, buttons bit 0 left, bit 1 right, bit 2 middle).
//
// Keys come as single bytes (characters, Ctrl+letters), UTF-8 (mapped to code page 437), ESC
// and a letter (Alt), and escape sequences: CSI and SS3 forms with xterm's modifier parameter
// (2 shift, 3 alt, 5 ctrl), the "~" keys of VT220 and rxvt, and the Linux console's F1-F5. The
// mouse comes as xterm SGR reports (CSI < b;x;y M or m), or as the older "CSI M" and three
// bytes from terminals without SGR reports (GNU screen among them). A lone ESC can only be told from the
// start of a sequence by waiting, so time is an input: the decoder decides ESC once
// kEscapeTimeout has passed since its last byte. What a terminal answers to questions asked of
// it (device attributes, CSI ? ... S and t reports, kitty's ESC _ G ... ESC \) is no key: an
// answer that comes late is dropped, never typed. No I/O; buffers are bounded and every byte
// sequence is safe.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/text/input_events.h"
#include "platform/text/keyboard.h"

namespace platform::terminal {

inline constexpr Nanoseconds kEscapeTimeout = std::chrono::milliseconds(50);

class InputDecoder {
 public:
  // Decodes bytes that arrived at `now`, appending finished keys and mouse reports to `events`.
  void Feed(std::string_view bytes, Nanoseconds now, std::vector<InputEvent>& events);
  // Decides what waits for more bytes once kEscapeTimeout has passed: a lone ESC is Escape.
  void Expire(Nanoseconds now, std::vector<InputEvent>& events);
  // When Expire will next have something to decide; empty while nothing waits.
  std::optional<Nanoseconds> Deadline() const;

 private:
  enum class State { Ground, Escape, Csi, Ss3, LinuxFunction, LegacyMouse, Utf8, Apc, ApcAnswer, ApcEnd };
  static constexpr std::size_t kMaxSequence = 32;

  void Step(unsigned char byte, std::vector<InputEvent>& events);
  void StepGround(unsigned char byte, std::vector<InputEvent>& events);
  void StepEscape(unsigned char byte, std::vector<InputEvent>& events);
  void StepSequence(unsigned char byte, std::vector<InputEvent>& events);
  void StepLinuxFunction(unsigned char byte, std::vector<InputEvent>& events);
  void StepLegacyMouse(unsigned char byte, std::vector<InputEvent>& events);
  void StepUtf8(unsigned char byte, std::vector<InputEvent>& events);
  void StepApc(unsigned char byte, std::vector<InputEvent>& events);
  void StartUtf8(unsigned char byte);
  void Collect(unsigned char byte);
  void DispatchCsi(unsigned char final, std::vector<InputEvent>& events);
  void DispatchSs3(unsigned char final, std::vector<InputEvent>& events);
  enum class Release { None, Button, All };
  void DispatchMouse(int code, int column, int row, Release release, std::vector<InputEvent>& events);

  State state_ = State::Ground;
  Nanoseconds lastByte_{0};
  std::array<char, kMaxSequence> sequence_{};
  std::size_t length_ = 0;
  bool overflow_ = false;
  char32_t utf8Value_ = 0;
  int utf8Remaining_ = 0;
  char32_t utf8Minimum_ = 0;
  bool afterCarriageReturn_ = false;
  int mouseButtons_ = 0;
};

}  // namespace platform::terminal
