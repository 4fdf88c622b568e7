// The controlling terminal in raw mode: the piece every terminal view shares.
//
// It opens /dev/tty (so that redirected standard input and output stay plain files, as DOS
// redirection was), switches it to raw mode with ISIG off (Ctrl+C arrives as a key), routes
// signals (termination, stops, resize, crashes), waits for input without using the processor,
// and puts the terminal back at every end and at every stop: its termios, and the closing bytes
// its view has set (mouse reporting off, cursor and colours as they were), followed by what was
// written meanwhile to standard error when that is the terminal (see signal_route.h). A run
// ended by a signal ends the process with that signal once the terminal is back. It knows
// nothing of what is drawn.
#pragma once

#include <termios.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/clock.h"

namespace platform::terminal {

struct TerminalSize {
  int rows = 25;
  int columns = 80;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// The text area in pixels, as the terminal tells the kernel; 0 when it does not.
struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// What else ends a wait for input, besides input and signals.
struct AlsoWake {
  bool room = false;  // the terminal can take output again (a view has bytes it could not send)
  int fd = -1;        // another descriptor is readable (a window's display connection)
};

struct WaitOutcome {
  bool input = false;   // bytes were appended
  bool woken = false;   // for one of the reasons of AlsoWake
  bool redraw = false;  // the terminal changed size, or was taken back after a stop
  bool ended = false;   // the terminal hung up, or a signal asked the run to end
};

// How long the last bytes may wait for a terminal that does not read before they are given up.
inline constexpr Nanoseconds kClosingPatience = std::chrono::seconds(1);

class RawTerminal {
 public:
  // Null with `error` set when there is no controlling terminal or it cannot be set up.
  static std::unique_ptr<RawTerminal> Open(std::string& error);
  // Closes the terminal (see Close); then, when a signal asked the run to end, ends the process
  // with it, and after a hangup with SIGHUP.
  ~RawTerminal();
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  // The bytes that give the terminal back its modes; written at every end and stop, a crash
  // included.
  void SetClosingBytes(std::string_view bytes);
  // The bytes that set the view's modes again when the terminal is taken back after a stop.
  void SetOpeningBytes(std::string_view bytes) { opening_ = bytes; }
  // What is drawn first when the run is left from outside now (a crash, a stop): the screen as
  // it should stay and the cursor where the shell may go on.
  void SetLeavingBytes(std::string_view bytes);
  // Writes `lastBytes` and the closing bytes, waiting at most kClosingPatience for the
  // terminal to take them, and gives the terminal back its termios. Only the first call acts.
  void Close(std::string_view lastBytes);

  // Writes all of `bytes`, waiting for room; false once the terminal has gone or a
  // termination signal came while it waited.
  bool Write(std::string_view bytes);
  // Writes what the terminal takes now without waiting and returns how much that was.
  std::size_t WriteSome(std::string_view bytes);
  bool gone() const { return gone_; }
  // Whether the terminal was given back and taken again (a stop, SIGCONT) since the last call.
  bool TakeRetaken() { return std::exchange(retaken_, false); }
  // Waits up to `maxWait` (kUntilInput: with no deadline) for input or a signal and appends what
  // was read to `input`. A stop
  // signal gives the terminal back and stops the process here; it is taken again when the
  // process runs on (reported as `redraw`).
  WaitOutcome Wait(Nanoseconds maxWait, std::string& input, AlsoWake also = {});
  // A termination signal has come (checked without waiting).
  bool EndRequested() const;
  TerminalSize Size() const;
  PixelSize PixelArea() const;
  // Bytes read that belong to the input after all (keys typed while the terminal's answers were
  // read): the next Wait hands them on first.
  void PutBack(std::string_view typed) { typedAhead_ += typed; }

 private:
  RawTerminal(int fd, int wakeFd, const termios& saved) : fd_(fd), wakeFd_(wakeFd), saved_(saved) {}

  void TakeCookedTypeAhead();
  bool AwaitRoom();
  bool WriteWithin(std::string_view bytes, Nanoseconds patience);
  void GiveBack(std::string_view lastBytes);
  void Suspend(int signal);
  void TakeBack();

  int fd_;
  int wakeFd_;
  termios saved_;
  std::string closing_;
  std::string opening_;
  std::string leaving_;
  std::string typedAhead_;
  bool gone_ = false;
  bool closed_ = false;
  bool retaken_ = false;
};

}  // namespace platform::terminal
