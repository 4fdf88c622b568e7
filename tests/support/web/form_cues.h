// For tests and benchmarks: what a visitor waits for on the screen before each thing they
// type, to work one worked example through the real program from the start screen to the end.
#pragma once

#include <string>
#include <vector>

#include "tests/support/application/stand_in_kit.h"
#include "tests/support/e2e/emulated_terminal.h"

namespace web::testing {

enum class CueKind { Start, Menu, Confirm, Step, Closing };

struct Cue {
  CueKind kind = CueKind::Step;
  int row = 0;       // the row that shows `text`; for start, the cursor waits at row 25, column 79
  std::string text;  // UTF-8 as the terminal shows it
  std::string keys;  // the bytes typed once it shows
};

std::vector<Cue> FormCues(const application::testing::WorkedExample& example);

bool CueShows(const Cue& cue, const e2e::EmulatedTerminal& screen);

const char* NameOf(CueKind kind);

}  // namespace web::testing
