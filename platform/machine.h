// The one machine record a program entry owns and hands down: the parts of a PC that the
// programs touch, with no I/O of their own. Hosts connect it to the outside world.
#pragma once

#include "platform/text/keyboard.h"
#include "platform/text/mouse_driver.h"
#include "platform/text/speaker.h"
#include "platform/text/text_screen.h"
#include "platform/vga/vga.h"

namespace platform {

struct Machine {
  TextScreen screen;
  Keyboard keyboard;
  MouseDriver mouse;
  Speaker speaker;
  Vga vga;
};

}  // namespace platform
