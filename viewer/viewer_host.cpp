/*
 * Connects the emulated machine to the real terminal, window and standard streams. While the
 * viewer waits, AwaitInput first shows the machine's current state, then collects terminal keys
 * and mouse input, then window events. The terminal session is optional, and output falls back to
 * standard output without it. Redirected input is read in blocks and handed out byte by byte.
 */
#include "viewer/viewer_host.h"

#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/program_exit.h"

namespace viewer {
namespace {

constexpr const char* kWindowTitle = "fliview";
constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";

// One write may take only part of the bytes, so the loop goes on with the rest. An interrupted
// call is repeated; after another failure the remainder is dropped without a report.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

// The terminal picture is tried only when no window opened. With neither, the adapter is told it
// has no graphics, which is how the viewer comes to find mode 13h absent.
GraphicsDisplay OpenGraphicsDisplay(platform::Vga& vga, const platform::terminal::RawTerminal* terminal) {
  GraphicsDisplay display{.window = platform::window::WindowDisplay::Open(kWindowTitle), .picture = nullptr};
  if (!display.window && terminal) display.picture = platform::picture::TerminalPicture::Open(*terminal);
  vga.SetGraphicsAvailable(display.window || display.picture);
  return display;
}

ViewerHost::ViewerHost(platform::Machine& machine, std::unique_ptr<platform::terminal::RawTerminal> terminal,
                       GraphicsDisplay display)
    : machine_(machine), display_(std::move(display)), modeVersion_(machine.vga.modeVersion()) {
  // The session is given the clock, so clock_ must stay declared before session_: built earlier,
  // destroyed later.
  if (terminal) session_.emplace(std::move(terminal), clock_);
}

void ViewerHost::Present() {
  if (session_) session_->CheckEnd();
  const platform::Vga& vga = machine_.vga;
  // Comparing versions instead of modes also catches a text mode set again over itself, which
  // clears the terminal too.
  if (vga.modeVersion() != modeVersion_) {
    modeVersion_ = vga.modeVersion();
    if (vga.mode() != platform::kGraphicsMode) ClearTerminal();
  }
  if (display_.window) display_.window->Present(vga);
  // On the terminal the clear above lands on the picture's screen, which is then left, so the
  // user's own text comes back as it was.
  if (display_.picture && session_) display_.picture->Present(vga, *session_);
  if (const int beeps = machine_.speaker.TakeBeeps(); beeps > 0) WriteTerminal(std::string(beeps, '\a'));
}

void ViewerHost::AwaitInput(platform::Nanoseconds maxWait) {
  Present();
  if (session_) {
    session_->Pump(machine_.keyboard, machine_.mouse, maxWait);
  } else {
    // With no terminal to wait on, the full wait passes before window keys are looked at.
    std::this_thread::sleep_for(maxWait);
  }
  TakeWindowEvents();
}

// Closing the window is the user's way out, like Ctrl+C in the terminal.
void ViewerHost::TakeWindowEvents() {
  if (display_.window && display_.window->PumpEvents(machine_.keyboard)) platform::ExitProgram(0);
}

void ViewerHost::WriteTerminal(std::string_view bytes) {
  if (session_) {
    // Without a session, text goes out only if standard output is a terminal, so clears and beeps
    // stay out of a redirected file.
    session_->Write(bytes);
  } else if (isatty(STDOUT_FILENO)) {
    WriteAll(STDOUT_FILENO, bytes);
  }
}

void ViewerHost::ClearTerminal() { WriteTerminal(kClearScreen); }

void ViewerHost::WriteRedirected(std::string_view bytes) { WriteAll(STDOUT_FILENO, bytes); }

std::optional<char> ViewerHost::ReadRedirected() {
  // Refills only when the block is used up. End of input and a read error both set inputEnded_,
  // after which further calls return nothing without reading again.
  while (inputAt_ == inputEnd_ && !inputEnded_) {
    const ssize_t got = read(STDIN_FILENO, input_.data(), input_.size());
    if (got < 0 && errno == EINTR) continue;
    inputEnded_ = got <= 0;
    inputAt_ = 0;
    inputEnd_ = got > 0 ? static_cast<std::size_t>(got) : 0;
  }
  if (inputAt_ == inputEnd_) return std::nullopt;
  return input_[inputAt_++];
}

}  // namespace viewer
