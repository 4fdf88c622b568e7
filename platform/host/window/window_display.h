// VGA mode 13h in a window, the way a monitor followed the adapter: setting mode 13h shows the
// window with the picture in the DAC's colours, scaled to 4:3 and resizable with the shape
// kept; setting a text mode hides it again. Keys typed in the window go to the keyboard buffer.
// The window is made and mapped once at start, so that a display server that cannot show one
// is known before the program asks for mode 13h; the first text mode hides it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/window/window_picture.h"
#include "platform/text/input_events.h"
#include "platform/vga/vga.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_KeyboardEvent;

namespace platform::window {

class WindowDisplay {
 public:
  // A window of X11 (DISPLAY) or Wayland (WAYLAND_DISPLAY), and only once the server has
  // shown it; nothing else counts, SDL's offscreen and console drivers included. Without a
  // window `refusal` says why. What SDL logs goes to standard error.
  static std::unique_ptr<WindowDisplay> Open(const char* title, std::string& refusal);
  ~WindowDisplay();
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  // Shows or hides the window by the VGA's mode and draws the picture when it, the DAC or
  // the window changed since the last call.
  void Present(const Vga& vga);
  // Takes in the window's events: the keys typed there and its closing go to `input`; an
  // exposure or a resize has the next Present draw it whole.
  void PumpEvents(InputQueue& input);
  // Whether events have come that PumpEvents has not taken yet; reads what the display
  // server has sent, so that afterwards a wait on EventFd wakes for anything newer.
  bool EventsWaiting();
  // The display server connection's descriptor, readable when an event comes (X11); -1 when
  // the window system does not say (the caller then waits in short steps).
  int EventFd() const;

  bool shown() const { return shown_; }
  // Whether the picture is drawn by the processor, as chosen where OpenGL would itself be drawn
  // by it: into the window's own image, or by SDL's software renderer where that image is not
  // of 4-byte pixels.
  bool software() const { return software_; }
  // Pictures drawn so far; an unchanged picture is not drawn again.
  int drawCount() const { return drawCount_; }

 private:
  static std::unique_ptr<WindowDisplay> OpenOn(const char* driver, const char* title);
  WindowDisplay(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, bool software);
  void Show(bool show);
  void Draw(const Vga& vga);
  bool DrawOnSurface(const PictureBytes& picture, const ArgbPalette& colors, const Rect& changed);
  bool DrawWithRenderer(const PictureBytes& picture, const ArgbPalette& colors, const Rect& changed);
  void TakeKeyDown(const SDL_KeyboardEvent& key, InputQueue& input);

  SDL_Window* window_;
  SDL_Renderer* renderer_;  // with texture_; both null when drawing into the window's surface
  SDL_Texture* texture_;
  bool software_;
  bool shown_ = true;
  bool stale_ = true;
  ShownPicture onScreen_;
  // The window's surface as last drawn, where the picture lies in it and the colours in its
  // pixel format.
  SDL_Surface* surface_ = nullptr;
  Rect surfaceArea_;
  Scaling scaling_{Rect{}};
  ArgbPalette surfaceColors_{};
  ArgbPalette mappedColors_{};
  std::uint64_t pictureVersion_ = 0;
  std::uint64_t dacVersion_ = 0;
  int drawCount_ = 0;
  std::vector<KeyCode> textKeys_;
};

}  // namespace platform::window
