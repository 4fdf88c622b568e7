// The way in for signals. A handler can reach no record that is passed around, so this one
// piece keeps what the handlers need in a single process-wide record, filled before they are
// installed: the terminal to put back after a crash, the standard error held meanwhile, and the
// pipe that wakes the wait for input.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace platform::terminal {

// Installs the handlers, each waking the wait for input by a byte on the pipe read by
// `wakeReadFd`:
// - every signal whose default ends the process and that is sent from outside (SIGTERM, SIGHUP,
//   SIGINT, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,
//   SIGSTKFLT, SIGTRAP, SIGSYS, the real-time signals) asks the run to end. None restarts an
//   interrupted call, so a blocking open, read or write returns at once (EINTR);
// - SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL, and SIGTRAP or SIGSYS raised by the kernel
//   itself, are crashes: the terminal is put back before the signal takes its course;
// - SIGTSTP, SIGTTIN and SIGTTOU ask for the terminal to be given back and the process stopped;
//   SIGCONT reports that it runs again (after those, or after SIGSTOP, which cannot be caught);
// - SIGWINCH reports a resize;
// - SIGPIPE and SIGXFSZ are ignored, so a write to a pipe without a reader, or past the file
//   size limit, fails instead of killing the program with the terminal raw.
// One route at a time; false with `error` set when one is installed already or no pipe is had.
bool InstallSignalRoute(int ttyFd, const termios& saved, int& wakeReadFd, std::string& error);
// Gives every signal its earlier handler back and closes the pipe.
void RemoveSignalRoute();

// What a crash handler writes before it resets termios: the leaving bytes first (what to draw
// when the run is left from outside), then the closing bytes. Both are copied into fixed
// buffers of 128 bytes; the leaving bytes may change at any time while the handlers are
// installed.
void SetCrashClosing(std::string_view closing);
void SetCrashLeaving(std::string_view leaving);

struct PendingSignals {
  bool endRequested = false;
  bool resized = false;
  int stop = 0;  // the stop signal that came, or 0
  bool continued = false;
};
// Standard error while the route is installed: when it is the controlling terminal itself, what
// the program and the libraries it loads write there (a raw terminal would show their bare line
// feeds as a staircase, and the next redraw would cover them) is held in a memory file. It goes
// to the terminal when the route is removed, and at a crash or an exit from inside a library;
// the owner of the terminal takes it here at each stop and end, once the termios are back.
// A process killed outright (SIGKILL) loses what was held.
std::string TakeHeldStandardError();

// What has come since the last call (the end request stays set once it came).
PendingSignals TakePendingSignals();
bool EndRequested();
// The signal that asked the run to end first, or 0.
int EndSignal();

// SIGTTOU ignored until the next StopWith, so that the last writes and the reset of the termios
// go through even from the background (the terminal would stop them with SIGTTOU).
void IgnoreBackgroundStops();
// Stops the process with `signal` under its default action, then puts the route's handlers for
// the stop signals back. Returns once the process runs again.
void StopWith(int signal);
// Ends the process with `signal` under its default action, as if the program had never caught
// it; for a signal whose default does not end the process, exits with 128 + `signal`.
[[noreturn]] void EndWith(int signal);

}  // namespace platform::terminal
