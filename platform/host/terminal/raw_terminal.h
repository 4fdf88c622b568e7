// The controlling terminal in raw mode: the piece every terminal view shares.
//
// It opens /dev/tty (so that redirected standard input and output stay plain files, as DOS
// redirection was), switches it to raw mode with ISIG off (Ctrl+C arrives as a key), routes
// signals (termination, resize, crashes), waits for input without using the processor, and puts
// the terminal back at every end: its termios, and the closing bytes its view has set (mouse
// reporting off, cursor and colours as they were). It knows nothing of what is drawn.
#pragma once

#include <termios.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace platform::terminal {

struct TerminalSize {
  int rows = 25;
  int columns = 80;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

struct WaitOutcome {
  bool input = false;    // bytes were appended
  bool resized = false;  // SIGWINCH came
  bool ended = false;    // the terminal hung up, or SIGTERM, SIGHUP, SIGINT or SIGQUIT came
};

class RawTerminal {
 public:
  // Null with `error` set when there is no controlling terminal or it cannot be set up.
  static std::unique_ptr<RawTerminal> Open(std::string& error);
  ~RawTerminal();
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  // The bytes that give the terminal back its modes; written at every end, a crash included.
  void SetClosingBytes(std::string_view bytes);
  // The cursor move written first if the program crashes now.
  void SetCrashCursor(std::string_view bytes);

  // Writes all of `bytes`, waiting for room; false once the terminal has gone or a
  // termination signal came while it waited.
  bool Write(std::string_view bytes);
  // Writes what the terminal takes now without waiting and returns how much that was.
  std::size_t WriteSome(std::string_view bytes);
  bool gone() const { return gone_; }
  // Waits up to `maxWait` for input or a signal and appends what was read to `input`.
  WaitOutcome Wait(Nanoseconds maxWait, std::string& input);
  // A termination signal has come (checked without waiting).
  bool EndRequested() const;
  TerminalSize Size() const;

 private:
  RawTerminal(int fd, int wakeFd, const termios& saved) : fd_(fd), wakeFd_(wakeFd), saved_(saved) {}

  void TakeCookedTypeAhead();
  bool AwaitRoom();

  int fd_;
  int wakeFd_;
  termios saved_;
  std::string closing_;
  std::string typedAhead_;
  bool gone_ = false;
};

}  // namespace platform::terminal
