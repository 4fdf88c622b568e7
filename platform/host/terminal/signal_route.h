// The way in for signals. A handler can reach no record that is passed around, so this one
// piece keeps what the handlers need in a single process-wide record, filled before they are
// installed: the terminal to put back after a crash and the pipe that wakes the wait for input.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace platform::terminal {

// Installs the handlers: SIGTERM, SIGHUP, SIGINT and SIGQUIT ask the run to end, SIGWINCH
// reports a resize (both by a flag and a byte on the pipe read by `wakeReadFd`), and SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE and SIGILL put the terminal back before the signal takes its course,
// and SIGPIPE is ignored, so a write to a pipe without a reader fails instead.
// One route at a time; false with `error` set when one is installed already or no pipe is had.
bool InstallSignalRoute(int ttyFd, const termios& saved, int& wakeReadFd, std::string& error);
// Gives every signal its earlier handler back and closes the pipe.
void RemoveSignalRoute();

// What a crash handler writes before it resets termios: the cursor move first, then the
// closing bytes. Both are copied into fixed buffers of 128 bytes; the move may change at any
// time while the handlers are installed.
void SetCrashClosing(std::string_view closing);
void SetCrashCursor(std::string_view move);

struct PendingSignals {
  bool endRequested = false;
  bool resized = false;
};
// What has come since the last call (the end request stays set once it came).
PendingSignals TakePendingSignals();
bool EndRequested();

}  // namespace platform::terminal
