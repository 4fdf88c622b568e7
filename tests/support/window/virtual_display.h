// For tests: a virtual X server (Xvfb) of its own, on a display number it picks itself, started
// for the life of the record and killed after; and screenshots of it taken with ffmpeg.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::window {

class VirtualDisplay {
 public:
  // Nothing when Xvfb is not installed or does not start.
  static std::optional<VirtualDisplay> Start(int width = 1024, int height = 768);
  VirtualDisplay(VirtualDisplay&& other) noexcept;
  VirtualDisplay& operator=(VirtualDisplay&&) = delete;
  ~VirtualDisplay();

  // ":N", for DISPLAY.
  const std::string& name() const { return name_; }

 private:
  VirtualDisplay(pid_t pid, std::string name) : pid_(pid), name_(std::move(name)) {}
  pid_t pid_;
  std::string name_;
};

struct Screenshot {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The rectangle of the screen of `display`; nothing when ffmpeg cannot grab it.
std::optional<Screenshot> Grab(const std::string& display, int x, int y, int width, int height);

// The geometry of the first visible window whose title is `title` (xdotool); nothing if none.
struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};
std::optional<WindowGeometry> FindWindow(const std::string& display, const std::string& title);

// Asks the first visible window of that title to close, as a window manager's close button
// does (WM_DELETE_WINDOW); false when there is no such window.
bool CloseWindow(const std::string& display, const std::string& title);

}  // namespace platform::window
