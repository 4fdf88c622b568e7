#include "platform/host/terminal/picture/terminal_answers.h"

#include <gtest/gtest.h>

namespace platform::terminal::picture {
namespace {

struct Read {
  TerminalAnswers answers;
  std::string typed;
  std::string rest;
};

// Feeds `bytes` in pieces of `piece` bytes, as a terminal's answers may arrive.
Read Feed(std::string_view bytes, std::size_t piece) {
  AnswerReader reader;
  Read read;
  for (std::size_t at = 0; at < bytes.size(); at += piece)
    reader.Feed(bytes.substr(at, piece), read.answers, read.typed);
  read.rest = reader.TakeRest();
  return read;
}

// A terminal's whole answer: the device attributes came, with what came before them.
TerminalAnswers Said(bool sixel, bool kitty, int registers, PixelSize limit, PixelSize cell, PixelSize area) {
  return {.complete = true,
          .sixel = sixel,
          .kitty = kitty,
          .colorRegisters = registers,
          .sixelLimit = limit,
          .cell = cell,
          .textArea = area};
}

TEST(AnswerReader, TakesWhatEachTerminalSaysHoweverItIsSplit) {
  struct Case {
    const char* name;
    std::string bytes;
    TerminalAnswers answers;
  };
  const Case cases[] = {
      {"xterm -ti vt340",
       "\x1b[?1;0;256S\x1b[?2;0;1000;1000S\x1b[4;384;640t\x1b[6;16;8t\x1b[?63;1;2;4;6;9;15;16;17;18;21;22;"
       "28c",
       Said(true, false, 256, {1000, 1000}, {8, 16}, {640, 384})},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[4;800;1000t\x1b[6;20;10t\x1b[?62;c",
       Said(false, true, 0, {}, {10, 20}, {1000, 800})},
      {"a kitty error is no kitty", "\x1b_Gi=31;EINVAL:bad\x1b\\\x1b[?62;c",
       Said(false, false, 0, {}, {}, {})},
      {"a failed register query says nothing", "\x1b[?1;3;0S\x1b[?1;2c", Said(false, false, 0, {}, {}, {})},
      {"nothing yet", "", {}},
  };
  for (const Case& c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, c.bytes.size() + 1}) {
      const Read read = Feed(c.bytes, piece);
      EXPECT_EQ(read.answers, c.answers) << c.name << " in pieces of " << piece;
      EXPECT_EQ(read.typed, "") << c.name;
      EXPECT_EQ(read.rest, "") << c.name;
    }
  }
}

// Keys typed while the answers come go on to the keyboard in order; so does anything that is no
// answer, and an answer cut off when the wait ends (the keyboard's decoder drops that).
TEST(AnswerReader, LeavesEverythingElseForTheKeyboard) {
  struct Case {
    std::string bytes, typed, rest;
  };
  const Case cases[] = {
      {"a\x1b[?62;4cb", "ab", ""},
      {"\x1b[A\x1b[1;5D\x1bOPx", "\x1b[A\x1b[1;5D\x1bOPx", ""},
      {"\x1b_x\x1b[?1;2c", "\x1b_x", ""},
      {"q\x1b[?62;", "q", "\x1b[?62;"},
      {"\x1b", "", "\x1b"},
      {"\x1b[" + std::string(300, '1'), "\x1b[" + std::string(300, '1'), ""},
  };
  for (const Case& c : cases) {
    const Read read = Feed(c.bytes, 1);
    EXPECT_EQ(read.typed, c.typed);
    EXPECT_EQ(read.rest, c.rest);
  }
}

}  // namespace
}  // namespace platform::terminal::picture
