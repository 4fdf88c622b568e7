/*
 * Reset, Show, Hide and SetPosition raise the version even when the values stay as they were.
 */
#include "platform/text/mouse_driver.h"

#include <algorithm>

namespace platform {

void MouseDriver::Install(int buttonCount) {
  installed_ = true;
  buttonCount_ = buttonCount;
}

int MouseDriver::Reset() {
  visibility_ = -1;
  x_ = 320;
  y_ = 100;
  ++version_;
  return buttonCount_;
}

void MouseDriver::Show() {
  // From -3 this gives -2; at 0 it stays 0.
  visibility_ = std::min(visibility_ + 1, 0);
  ++version_;
}

void MouseDriver::Hide() {
  --visibility_;
  ++version_;
}

void MouseDriver::SetPosition(int x, int y) {
  x_ = std::clamp(x, 0, kMouseMaxX);
  y_ = std::clamp(y, 0, kMouseMaxY);
  ++version_;
}

}  // namespace platform
