// What DOS's `type FILE` leaves on a freshly cleared text screen: the file's bytes up to the
// first Ctrl+Z (where `type` stopped, so a SAUCE record after it is never shown) written
// through the console device with its ANSI driver.
#pragma once

#include <string_view>

#include "platform/text/text_screen.h"

namespace screenshot {

struct TypedScreen {
  platform::TextScreen screen;  // the hardware cursor where the output ended
  int beeps = 0;
};

TypedScreen TypeOntoScreen(std::string_view bytes);

}  // namespace screenshot
