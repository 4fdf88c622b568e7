// The platform's exit service. Ending a program unwinds to its entry with this one exception
// type, caught only there; nothing else in the system throws.
#pragma once

namespace platform {

struct ProgramExit {
  int code = 0;
};

[[noreturn]] inline void ExitProgram(int code) { throw ProgramExit{code}; }

}  // namespace platform
