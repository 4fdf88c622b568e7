// The mouse driver of interrupt 33h as a text-mode program sees it: present or not, a button
// count, the button bits (0 left, 1 right, 2 middle), a pointer position in mouse units (8 per
// text cell, x 0..639, y 0..199) and the visibility counter: reset leaves it at -1, hide lowers
// it, show raises it but never above 0, and the pointer is shown exactly while it is 0.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int kMouseUnitsPerCell = 8;
inline constexpr int kMouseMaxX = 639;
inline constexpr int kMouseMaxY = 199;

class MouseDriver {
 public:
  // Hosts say at start whether a driver is there and how many buttons it has.
  void Install(int buttonCount);
  bool installed() const { return installed_; }

  // Function 0: hides the pointer, centres it, returns the button count.
  int Reset();
  void Show();                              // function 1
  void Hide();                              // function 2
  int buttons() const { return buttons_; }  // function 3
  int x() const { return x_; }
  int y() const { return y_; }
  void SetPosition(int x, int y);  // function 4
  bool PointerVisible() const { return installed_ && visibility_ == 0; }
  int visibility() const { return visibility_; }

  // What the host reports of the real mouse.
  void HostMove(int x, int y) { SetPosition(x, y); }
  void HostButtons(int buttons) {
    buttons_ = buttons;
    ++version_;
  }

  // Raised by every change the pointer's drawing depends on.
  std::uint64_t version() const { return version_; }

 private:
  bool installed_ = false;
  int buttonCount_ = 0;
  int buttons_ = 0;
  int x_ = 320;
  int y_ = 100;
  int visibility_ = -1;
  std::uint64_t version_ = 0;
};

}  // namespace platform
