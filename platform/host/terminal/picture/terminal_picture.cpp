/*
 * Decides once whether and how the terminal can show the picture, then sends it frame by frame.
 * Open turns down what cannot work, asks the terminal about its pixels, picks kitty, sixel or
 * character cells, and builds the display settings from the answers. Present has PresentPicture
 * produce the bytes and keeps in unsent_ what the link has not taken yet. That remainder must go
 * out before newer bytes, since it may begin in the middle of a sequence.
 */
#include "platform/host/terminal/picture/terminal_picture.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "platform/host/terminal/terminal_host.h"
#include "platform/host/terminal/terminfo.h"
#include "platform/program_exit.h"
#include "platform/text/text_screen.h"

namespace platform::terminal::picture {

bool PictureFits(bool outputIsTerminal, TerminalSize size, std::string& refusal) {
  if (!outputIsTerminal) {
    refusal = "standard output is not a terminal";
    return false;
  }
  if (size.rows < kSmallestPictureTerminal.rows || size.columns < kSmallestPictureTerminal.columns) {
    // The limit in this text is written out by hand, so it has to change together with
    // kSmallestPictureTerminal.
    refusal = "the terminal is " + std::to_string(size.columns) + "x" + std::to_string(size.rows) +
              ", smaller than 40x13";
    return false;
  }
  return true;
}

std::optional<ColorMode> PictureDepthFor(bool outputIsTerminal, TerminalSize size, TerminalColors colors,
                                         std::string& refusal) {
  if (!PictureFits(outputIsTerminal, size, refusal)) return {};
  // Every mode but Ansi16 is deep enough and becomes the depth itself; a count of 0 below means
  // that none was reported.
  if (colors.mode != ColorMode::Ansi16) return colors.mode;
  refusal = colors.count > 0 ? "the terminal has " + std::to_string(colors.count) + " colours, fewer than 256"
                             : "the terminal does not say that it has 256 colours";
  return {};
}

// Unset and empty both mean automatic. The names must match exactly, and any other value gives
// nullopt, so the caller can tell a misspelt setting from an absent one.
std::optional<PictureSetting> ParsePictureSetting(const char* value) {
  if (value == nullptr || *value == '\0') return PictureSetting::Automatic;
  const std::string_view name = value;
  if (name == "kitty") return PictureSetting::Kitty;
  if (name == "sixel") return PictureSetting::Sixel;
  if (name == "cells") return PictureSetting::Cells;
  if (name == "none") return PictureSetting::None;
  return std::nullopt;
}

// A kind named in the setting wins even when the terminal did not claim it. Otherwise kitty goes
// before sixel, and cells remain when neither was reported.
PictureKind ChoosePictureKind(PictureSetting setting, const TerminalAnswers& answers) {
  if (setting == PictureSetting::Kitty) return PictureKind::Kitty;
  if (setting == PictureSetting::Sixel) return PictureKind::Sixel;
  if (setting == PictureSetting::Cells) return PictureKind::Cells;
  if (answers.kitty) return PictureKind::Kitty;
  if (answers.sixel) return PictureKind::Sixel;
  return PictureKind::Cells;
}

// The terminal's own cell size comes first, then the kernel's pixel area, then the reported text
// area, each area divided by the character grid: 640x384 at 80 columns and 24 rows gives 8x16. An
// area of 0 gives an empty cell and passes on to the next source. The result has both sides above
// 0 or is empty, which is why Open tests the width alone.
PixelSize CellPixels(const TerminalAnswers& answers, PixelSize kernelArea, TerminalSize size) {
  if (answers.cell.width > 0 && answers.cell.height > 0) return answers.cell;
  for (const PixelSize area : {kernelArea, answers.textArea}) {
    const PixelSize cell{area.width / std::max(size.columns, 1), area.height / std::max(size.rows, 1)};
    if (cell.width > 0 && cell.height > 0) return cell;
  }
  return {};
}

namespace {

// A cell of the common fonts, for a terminal made to show pixels that does not say its own.
constexpr PixelSize kAssumedCell{8, 16};

// The questions go out once; the answers are read until the device attributes come or the
// patience is over. Keys typed meanwhile go back to the input, in order.
TerminalAnswers AskTerminal(RawTerminal& terminal) {
  const char* term = std::getenv("TERM");
  // The Linux console knows no APC string and would show the kitty question.
  const bool kittyHarmless = term == nullptr || !std::string_view(term).starts_with("linux");
  std::string questions = kittyHarmless ? std::string(kKittyQuestion) : std::string();
  questions += kPixelQuestions;
  // Last, because its answer ends the wait below.
  questions += kAttributesQuestion;
  TerminalAnswers answers;
  if (!terminal.Write(questions)) return answers;
  AnswerReader reader;
  std::string typed;
  const auto end = std::chrono::steady_clock::now() + kAnswerPatience;
  while (!answers.complete) {
    const auto left = std::chrono::duration_cast<Nanoseconds>(end - std::chrono::steady_clock::now());
    if (left <= Nanoseconds{0}) break;
    std::string bytes;
    const WaitOutcome outcome = terminal.Wait(left, bytes);
    // Fed before the outcome is looked at, so that bytes which came with the end of input still
    // count.
    reader.Feed(bytes, answers, typed);
    if (outcome.ended) break;
  }
  // The rest follows the typed keys because it arrived after them. When time runs out, the answers
  // read so far are still returned.
  terminal.PutBack(typed + reader.TakeRest());
  return answers;
}

std::optional<PictureDisplay> CellsDisplay(RawTerminal& terminal, std::string& refusal) {
  const char* term = std::getenv("TERM");
  const TerminfoFacts facts = ReadTerminfo(term, -1);
  const TerminalColors colors{TraitsOf(term, std::getenv("COLORTERM"), facts).colorMode, facts.colors};
  // Open has already checked standard output, hence the true; the size is read anew and can still
  // refuse.
  const std::optional<ColorMode> depth = PictureDepthFor(true, terminal.Size(), colors, refusal);
  if (!depth) return std::nullopt;
  PictureDisplay display;
  display.depth = *depth;
  return display;
}

}  // namespace

std::unique_ptr<TerminalPicture> TerminalPicture::Open(RawTerminal* terminal, PictureSetting setting,
                                                       std::string& refusal) {
  if (setting == PictureSetting::None) {
    refusal = "FLIVIEW_PICTURE is none";
    return nullptr;
  }
  if (terminal == nullptr) {
    refusal = "there is no terminal";
    return nullptr;
  }
  const TerminalSize size = terminal->Size();
  if (!PictureFits(isatty(STDOUT_FILENO) == 1, size, refusal)) return nullptr;
  // A dumb terminal would show the questions as text.
  const char* term = std::getenv("TERM");
  const bool dumb = term != nullptr && std::string_view(term) == "dumb";
  // Cells need none of the answers. For a dumb terminal the empty answers make the automatic
  // choice cells, while a named kitty or sixel still holds.
  const TerminalAnswers answers =
      setting == PictureSetting::Cells || dumb ? TerminalAnswers{} : AskTerminal(*terminal);
  PictureKind kind = ChoosePictureKind(setting, answers);
  PixelSize cell = CellPixels(answers, terminal->PixelArea(), size);
  if (kind != PictureKind::Cells && cell.width == 0) {
    // Only the automatic choice gives way to cells; a kind the user named is drawn with the
    // assumed cell.
    if (setting == PictureSetting::Automatic) kind = PictureKind::Cells;  // no size to draw at
    cell = kAssumedCell;
  }
  if (kind == PictureKind::Cells) {
    std::optional<PictureDisplay> display = CellsDisplay(*terminal, refusal);
    return display ? std::make_unique<TerminalPicture>(*display) : nullptr;
  }
  PictureDisplay display;
  display.kind = kind;
  display.geometry = {.cell = cell, .limit = kind == PictureKind::Sixel ? answers.sixelLimit : PixelSize{}};
  // A count of 0 means the terminal did not say, so its registers are left alone.
  display.widenRegisters =
      kind == PictureKind::Sixel && answers.colorRegisters > 0 && answers.colorRegisters < 256;
  return std::make_unique<TerminalPicture>(display);
}

void TerminalPicture::Present(const Vga& vga, TerminalSession& session) {
  const bool wasShowing = display_.showing;
  // A slow link (ssh) may still carry the last picture: while it does, newer pictures are not
  // drawn, and the one drawn next holds every change since, so playback keeps its pace and
  // frames are dropped instead.
  if (!unsent_.empty()) {
    unsent_.erase(0, session.terminal().WriteSome(unsent_));
    // Outside graphics mode it goes on despite the remainder, so that leaving the picture does not
    // wait for a slow link.
    if (!unsent_.empty() && vga.mode() == kGraphicsMode) return;
  }
  out_.clear();
  const bool showing = PresentPicture(vga, session.terminal().Size(), display_, out_);
  // Set before the first picture's bytes go out, so the way back is in place if the program ends
  // while the picture shows.
  if (showing && !wasShowing) session.terminal().SetClosingBytes(LeavingBytes(display_));
  if (showing) {
    unsent_ = out_;
    unsent_.erase(0, session.terminal().WriteSome(unsent_));
  } else {
    // The cut-off picture is completed first; otherwise the terminal could take the leaving bytes
    // for part of its image data.
    unsent_ += out_;
    session.Write(unsent_);
    unsent_.clear();
  }
  // Dropped only after the leaving bytes were written, as the picture's screen needs no closing
  // any more.
  if (!showing && wasShowing) session.terminal().SetClosingBytes("");
  if (session.terminal().gone()) ExitProgram(0);  // the terminal hung up
}

}  // namespace platform::terminal::picture
