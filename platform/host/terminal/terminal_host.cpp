/*
 * Carries the machine's screen changes and beeps to a raw terminal, and the terminal's input back
 * to the machine's keyboard and mouse. OpenTerminalHost gathers the environment and terminfo facts
 * and refuses an unsuitable terminal before opening it; the constructor draws the first screen and
 * the destructor the last. In between, Present and TakeInput write through the session, then
 * refresh the leaving bytes, which must match what is on the terminal. A new size goes through
 * Redraw, which keeps the dropping of input in step with the view.
 */
#include "platform/host/terminal/terminal_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform::terminal {
namespace {

constexpr const char* kMouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l";
constexpr int kMouseButtons = 3;

std::string ClosingBytes(const TerminalTraits& traits) {
  return std::string("\x1b[0m") + kMouseOff + "\x1b[?25h" + DefaultCursorShape(traits.cursorStyle);
}

// xterm's window manipulation 8: the text area in characters.
std::string SizeRequest(TerminalSize size) {
  // The larger of each pair is asked for, so neither side shrinks: 24 rows by 100 columns gives
  // ESC[8;25;100t.
  return "\x1b[8;" + std::to_string(std::max(size.rows, kTextRows)) + ";" +
         std::to_string(std::max(size.columns, kTextColumns)) + "t";
}

}  // namespace

bool SizeRequestHarmless(const char* term, bool inMultiplexer) {
  return term != nullptr && std::string_view(term).starts_with("xterm") && !inMultiplexer;
}

TerminalTraits TraitsOf(const char* term, const char* colorTerm, const TerminfoFacts& facts) {
  const std::string_view name = term != nullptr ? term : "";
  TerminalTraits traits;
  traits.colorMode =
      ChooseColorMode(ColorHints{colorTerm != nullptr ? colorTerm : "", facts.directColor, facts.colors});
  traits.cursorStyle = name.starts_with("linux") ? CursorStyle::LinuxConsole : CursorStyle::Decscusr;
  return traits;
}

TerminalHost::TerminalHost(Machine& machine, std::unique_ptr<RawTerminal> terminal,
                           const TerminalTraits& traits)
    : machine_(machine),
      session_(std::move(terminal), clock_),
      view_(machine, traits.colorMode, traits.cursorStyle) {
  RawTerminal& tty = session_.terminal();
  tty.SetClosingBytes(ClosingBytes(traits));
  tty.SetOpeningBytes(kMouseOn);
  machine_.mouse.Install(kMouseButtons);
  const TerminalSize size = tty.Size();
  std::string start = kMouseOn + Redraw(size);
  // Redraw has just told the view the size, so tooSmall() is only meaningful from here on.
  if (view_.tooSmall() && traits.asksForSize) start += SizeRequest(size);
  // The terminal is written to directly and the result ignored; session_.Write would throw
  // ProgramExit out of the constructor on a failure.
  tty.Write(start);
  tty.SetLeavingBytes(view_.LeavingBytes());
}

// The end of the run: what is left is drawn, the pointer's cell as the cell under it; the
// cursor goes where the program left it, or below the screen when the run was ended from outside.
TerminalHost::~TerminalHost() {
  RawTerminal& tty = session_.terminal();
  const bool ownEnd = !tty.EndRequested() && !tty.gone();
  std::string last = view_.Final();
  last.append(static_cast<std::size_t>(machine_.speaker.TakeBeeps()), '\a');
  tty.Close(last + (ownEnd ? view_.CursorAtEnd() : view_.CursorBelow()));
}

void TerminalHost::Present() {
  // Checked before PendingOutput, which uses up the changes and beeps: when this throws, they are
  // still there for the destructor to draw and sound.
  session_.CheckEnd();
  const std::string bytes = PendingOutput();
  if (bytes.empty()) return;
  session_.Write(bytes);
  session_.terminal().SetLeavingBytes(view_.LeavingBytes());
}

void TerminalHost::TakeInput(Nanoseconds maxWait) {
  if (!session_.Pump(machine_.keyboard, machine_.mouse, maxWait)) return;
  session_.Write(Redraw(session_.terminal().Size()));
  session_.terminal().SetLeavingBytes(view_.LeavingBytes());
}

// Input comes again once the screen is drawn in a terminal large enough.
std::string TerminalHost::Redraw(TerminalSize size) {
  std::string bytes = view_.Resize(size);
  session_.DropInput(view_.tooSmall());
  return bytes;
}

std::string TerminalHost::PendingOutput() {
  std::string bytes = view_.Update();
  bytes.append(static_cast<std::size_t>(machine_.speaker.TakeBeeps()), '\a');
  return bytes;
}

namespace {

// The screen is drawn by moving the cursor; a terminal that cannot is not touched at all.
std::unique_ptr<RawTerminal> OpenRawTerminal(const char* term, const TerminfoFacts& facts,
                                             std::string& error) {
  // Without the known test, a terminal missing from the database would be refused, as its
  // cursorAddressing stays false; dumb is refused either way.
  if ((term != nullptr && std::string_view(term) == "dumb") || (facts.known && !facts.cursorAddressing)) {
    error = "the terminal (TERM=" + std::string(term != nullptr ? term : "") +
            ") cannot move the cursor; the form needs a terminal "
            "with cursor movement and colour";
    return nullptr;
  }
  return RawTerminal::Open(error);
}

}  // namespace

std::unique_ptr<TerminalHost> OpenTerminalHost(Machine& machine, std::string_view program) {
  const char* term = std::getenv("TERM");
  const TerminfoFacts facts = ReadTerminfo(term, -1);
  std::string error;
  std::unique_ptr<RawTerminal> terminal = OpenRawTerminal(term, facts, error);
  if (!terminal) {
    // A string_view need not end in a null byte, so its length is passed as the precision.
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(), error.c_str());
    return nullptr;
  }
  TerminalTraits traits = TraitsOf(term, std::getenv("COLORTERM"), facts);
  // tmux sets TMUX and screen sets STY for what runs inside them, which catches a TERM that still
  // says xterm.
  traits.asksForSize =
      SizeRequestHarmless(term, std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr);
  return std::make_unique<TerminalHost>(machine, std::move(terminal), traits);
}

}  // namespace platform::terminal
