// The host contract as data: what a program does before it waits, step by step, so that every
// host can be run through the same steps and checked after each wait by what it showed. A step
// changes only the machine (and waits the way the program's own routines wait); the input that
// comes before it, if any, each host delivers its own way.
#pragma once

#include <functional>
#include <vector>

#include "platform/host.h"
#include "platform/machine.h"

namespace test_support {

// What the user does around the step: nothing; the pointer moved to a cell (a mouse report),
// before the step, which acts on it; or a key, which ends the wait after the step.
struct StepInput {
  enum class Kind { None, PointerToCell, Key } kind = Kind::None;
  int row = 0, column = 0;
};

struct ContractStep {
  const char* what;
  StepInput input;
  std::function<void(platform::Machine&, platform::Host&)> act;
};

// The steps on the text screen: a text write, a cursor move, a mouse report that moves the
// menu's highlight with the pointer.
const std::vector<ContractStep>& TextSteps();
// The steps in mode 13h: the mode set, decoded frames with and without colours (each with the
// decoder's retrace wait before its first pixel), and a frame followed by a key.
const std::vector<ContractStep>& PictureSteps();

// A machine with graphics and a three-button mouse, before the first step.
void PrepareMachine(platform::Machine& machine);

}  // namespace test_support
