#include "platform/host/window/window_display.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <span>

#include "platform/host/window/sdl_keys.h"
#include "platform/host/window/window_picture.h"

// The D-Bus library SDL starts for input methods keeps one block until exit by design; leak
// checkers of instrumented builds are told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace platform::window {
namespace {

constexpr int kStartWidth = 640;
constexpr int kStartHeight = 480;

bool DisplayServerNamed() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// SDL must leave SIGINT and SIGTERM to the terminal host, which restores the terminal.
bool StartVideo() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

// SDL's video stays up until the process ends, as the adapter did: quitting it would unload
// the X libraries it loaded, and their caches would then read as leaks.
std::unique_ptr<WindowDisplay> WindowDisplay::Open(const char* title) {
  if (!DisplayServerNamed() || !StartVideo()) return nullptr;
  SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kStartWidth,
                                        kStartHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = renderer
                             ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STREAMING, kPictureWidth, kPictureHeight)
                             : nullptr;
  if (texture == nullptr) {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kPictureWidth, kPictureHeight * 6 / 5);
  return std::unique_ptr<WindowDisplay>(new WindowDisplay(window, renderer, texture));
}

WindowDisplay::WindowDisplay(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture)
    : window_(window), renderer_(renderer), texture_(texture) {}

WindowDisplay::~WindowDisplay() {
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void WindowDisplay::Present(const Vga& vga) {
  const bool graphics = vga.mode() == kGraphicsMode;
  if (graphics != shown_) Show(graphics);
  if (!shown_) return;
  if (stale_ || vga.pictureVersion() != pictureVersion_ || vga.dac.version() != dacVersion_) Draw(vga);
}

void WindowDisplay::Show(bool show) {
  shown_ = show;
  stale_ = true;
  if (show) {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
  } else {
    SDL_HideWindow(window_);
  }
}

void WindowDisplay::Draw(const Vga& vga) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  const std::span<std::uint8_t> destination(static_cast<std::uint8_t*>(pixels),
                                            static_cast<std::size_t>(pitch) * kPictureHeight);
  ConvertPicture(vga.picture(), WidenDac(vga.dac.colors()), destination, pitch);
  SDL_UnlockTexture(texture_);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const Rect fit = FitFourByThree(width, height);
  const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  pictureVersion_ = vga.pictureVersion();
  dacVersion_ = vga.dac.version();
  stale_ = false;
  ++drawCount_;
}

bool WindowDisplay::PumpEvents(Keyboard& keyboard) {
  bool closed = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT: closed = true; break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
        stale_ = true;
        break;
      case SDL_KEYDOWN: TakeKeyDown(event.key, keyboard); break;
      case SDL_TEXTINPUT:
        if (!TextCounts(static_cast<std::uint16_t>(SDL_GetModState()))) break;
        textKeys_.clear();
        KeysForText(event.text.text, textKeys_);
        for (KeyCode key : textKeys_) keyboard.Push(key);
        break;
      default: break;
    }
  }
  return closed;
}

void WindowDisplay::TakeKeyDown(const SDL_KeyboardEvent& key, Keyboard& keyboard) {
  if (std::optional<KeyCode> code = KeyForKeyDown(key.keysym.sym, key.keysym.mod)) keyboard.Push(*code);
}

}  // namespace platform::window
