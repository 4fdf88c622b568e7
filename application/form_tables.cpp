// The artist's form cell by cell, and the writes in which the musician's and the
// programmer's forms differ from it. Blanks of fixed widths erase the previous step's lines;
// a longer answer keeps its tail on the screen, as it did on the PC.
#include "application/form_tables.h"

#include <iterator>

namespace application {
namespace {

ScreenWrite Blanks(std::int16_t row, std::int16_t column, std::size_t count) {
  return {row, column, std::string(count, ' ')};
}

// Step numbers count from 1; write and field numbers from 0 within their step.
struct WriteReplacement {
  std::size_t step = 1;
  std::size_t firstWrite = 0;
  std::size_t count = 1;
  std::vector<ScreenWrite> writes;
};

struct FieldReplacement {
  std::size_t step = 1;
  std::size_t field = 0;
  AnswerField answerField;
};

struct FormChanges {
  std::vector<WriteReplacement> writes;  // ascending within a step
  std::vector<FieldReplacement> fields;
};

std::vector<FormStep> ArtistForm() {
  return {
      {{Blanks(9, 30, 19),
        {9, 31, "What's yo' handle?"},
        Blanks(8, 31, 16),
        Blanks(10, 34, 10),
        Blanks(18, 12, 4)},
       {{18, 6, &Answers::handle}}},
      {{Blanks(9, 31, 19), Blanks(18, 6, 21), {8, 33, "What's your"}, {9, 34, "real name?"}},
       {{18, 6, &Answers::realName}}},
      {{Blanks(8, 33, 11), Blanks(9, 34, 10), Blanks(18, 6, 21), {9, 32, "How old are you?"}},
       {{18, 13, &Answers::age}}},
      // clang-format off
      {{Blanks(9, 33, 16), Blanks(18, 13, 11), Blanks(9, 31, 4), {8, 31, "Yo' DOB to verify"},
        {9, 33, "that please."}, {10, 34, "(xx-xx-xx)"}},
       // clang-format on
       {{18, 11, &Answers::birthDate}}},
      // clang-format off
      {{Blanks(8, 31, 17), Blanks(9, 33, 12), Blanks(10, 34, 11), Blanks(18, 11, 11),
        {8, 31, "Choose a 2-letter"}, {9, 31, "abbreviation for"}, {10, 34, "yo' handle."}},
       // clang-format on
       {{18, 13, &Answers::abbreviation}}},
      // clang-format off
      {{Blanks(8, 31, 17), Blanks(9, 31, 16), Blanks(10, 34, 11), Blanks(18, 13, 4),
        {8, 32, "What's your fone"}, {9, 36, "number?"}, {10, 32, "(xxx-xxx-xxxx)"}},
       // clang-format on
       {{18, 9, &Answers::phone}}},
      // clang-format off
      {{Blanks(8, 32, 16), Blanks(9, 36, 7), Blanks(10, 32, 14), Blanks(18, 9, 14),
        {8, 33, "How many years"}, {9, 33, "have you been"}, {10, 35, "bbs'ing?"}},
       // clang-format on
       {{18, 14, &Answers::yearsBbs}}},
      {{{8, 33, "How many years"},
        {9, 33, "have you been"},
        Blanks(10, 35, 8),
        {10, 34, "doing art?"},
        Blanks(18, 14, 4)},
       {{18, 14, &Answers::yearsInRole}}},
      // clang-format off
      {{Blanks(8, 33, 14), Blanks(9, 33, 13), Blanks(10, 34, 10), Blanks(18, 14, 4),
        {7, 33, "What kinds of"}, {8, 32, "art do you do?"}, {9, 31, "(ansi, gif, rip,"},
        {10, 32, "flick, jpg, pcx,"}, {11, 33, "etc.)"}},
       // clang-format on
       {{18, 8, &Answers::specialty}}},
      // clang-format off
      {{Blanks(7, 33, 13), Blanks(8, 32, 14), Blanks(9, 31, 16), Blanks(10, 32, 16),
        Blanks(11, 33, 5), Blanks(18, 8, 18), {8, 31, "Name 2 cool bbs's"},
        {9, 34, "you're on."}, {10, 30, "(you get two lines!)"}},
       // clang-format on
       {{18, 7, &Answers::board1}, {19, 7, &Answers::board2}}},
      // clang-format off
      {{Blanks(8, 31, 17), Blanks(9, 34, 10), Blanks(10, 30, 20), Blanks(18, 6, 21),
        Blanks(19, 6, 19), {8, 32, "Name 3 artists"}, {9, 32, "you've heard of."},
        // clang-format on
        {10, 30, "(you get three lines!)"}},
       {{17, 8, &Answers::heardOf1}, {18, 8, &Answers::heardOf2}, {19, 8, &Answers::heardOf3}}},
      // clang-format off
      {{Blanks(8, 32, 14), Blanks(9, 32, 16), Blanks(10, 30, 22), Blanks(17, 8, 16),
        Blanks(18, 8, 19), Blanks(19, 8, 17), {8, 32, "About how many"},
        {9, 31, "good worx can you"}, {10, 31, "dish out per month?"}},
       // clang-format on
       {{18, 13, &Answers::commitment}}},
      // clang-format off
      {{Blanks(8, 32, 14), Blanks(9, 31, 17), Blanks(10, 31, 19), Blanks(18, 13, 5),
        {8, 33, "And finally,"}, {9, 31, "define QOrV for"}, {10, 37, "me."}, {17, 10, "Q"},
        {18, 10, "O"}, {19, 10, "R"}, {20, 10, "V"}},
       // clang-format on
       {{17, 11, &Answers::acrostic1},
        {18, 11, &Answers::acrostic2},
        {19, 11, &Answers::acrostic3},
        {20, 11, &Answers::acrostic4}}},
  };
}

FormChanges MusicianChanges() {
  // clang-format off
  return {{
              {1, 0, 1, {Blanks(9, 30, 20)}},
              {1, 3, 1, {Blanks(10, 33, 11)}},
              {8, 3, 1, {{10, 34, "composing?"}}},
              {9, 4, 5,
               {{7, 33, "What kinds of"}, {8, 31, "music do you do?"}, {9, 31, "(voc, wav, rol,"},
                {10, 32, "mod, cmf, snd,"}, {11, 33, "etc.)"}}},
              {10, 0, 5,
               {Blanks(7, 33, 13), Blanks(8, 31, 16), Blanks(9, 31, 15), Blanks(10, 32, 14),
                Blanks(11, 33, 5)}},
              {12, 6, 3,
               {{8, 32, "About how many"}, {9, 30, "good pieces can you"},
                {10, 31, "dish out per month?"}}},
              {13, 0, 4,
               {Blanks(8, 32, 14), Blanks(9, 30, 19), Blanks(10, 31, 19), Blanks(18, 13, 5)}},
          },
          {}};
  // clang-format on
}

FormChanges ProgrammerChanges() {
  return {{
              {1, 0, 1, {Blanks(9, 30, 20)}},
              {1, 3, 1, {Blanks(10, 33, 11)}},
              {8, 3, 1, {{10, 34, "programming?"}}},
              {9,
               4,
               5,
               {{8, 33, "What language"},
                {9, 30, "do you program in?"},
                {10, 31, "(C, Basic, Pascal,"},
                {11, 32, "Asm, etc.)"}}},
              {10, 0, 5, {Blanks(8, 33, 13), Blanks(9, 30, 18), Blanks(10, 31, 18), Blanks(11, 32, 10)}},
              {12,
               6,
               3,
               {{8, 32, "Will you be able"}, {9, 31, "to program for us"}, {10, 31, "when we need you?"}}},
              {13, 0, 4, {Blanks(8, 32, 16), Blanks(9, 31, 17), Blanks(10, 31, 17), Blanks(18, 12, 9)}},
          },
          {{12, 0, {18, 12, &Answers::commitment}}}};
}

// Replacements are applied from the last to the first, so a replacement of a different
// length never shifts the numbers of those still to come in the same step.
std::vector<FormStep> Changed(std::vector<FormStep> form, const FormChanges& changes) {
  for (auto change = changes.writes.rbegin(); change != changes.writes.rend(); ++change) {
    std::vector<ScreenWrite>& writes = form[change->step - 1].writes;
    const auto from = std::next(writes.begin(), static_cast<std::ptrdiff_t>(change->firstWrite));
    const auto erased = writes.erase(from, std::next(from, static_cast<std::ptrdiff_t>(change->count)));
    writes.insert(erased, change->writes.begin(), change->writes.end());
  }
  for (const FieldReplacement& change : changes.fields) {
    form[change.step - 1].fields[change.field] = change.answerField;
  }
  return form;
}

}  // namespace

std::vector<FormStep> FormOf(Role role) {
  switch (role) {
    case Role::artist: return ArtistForm();
    case Role::musician: return Changed(ArtistForm(), MusicianChanges());
    case Role::programmer: break;
  }
  return Changed(ArtistForm(), ProgrammerChanges());
}

}  // namespace application
