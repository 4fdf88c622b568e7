// qorvapp for the benchmarks: the real program in a fresh copy of the kit on a 25x80
// pseudo-terminal with 24-bit colour, brought to each of its waits in turn.
#pragma once

#include <memory>
#include <string>

#include "tests/support/e2e/pty_terminal.h"
#include "tests/support/scratch_folder.h"

namespace bench {

// `program` started in `folder` (empty: here) on a 25x80 pseudo-terminal with 24-bit colour;
// null when it cannot be.
std::unique_ptr<e2e::PtyTerminal> StartInTerminal(const std::string& program, const std::string& folder);

class QorvAppRun {
 public:
  // Until the start screen awaits its Enter; false when it does not come.
  bool Start();
  // Enter: until the role menu shows.
  bool ToRoleMenu();
  // The first role, confirmed: until the first question of the form awaits its answer.
  bool ToFirstAnswer();

  e2e::PtyTerminal& terminal() { return *terminal_; }

 private:
  test_support::ScratchFolder folder_;
  std::unique_ptr<e2e::PtyTerminal> terminal_;
};

}  // namespace bench
