#include "platform/host/window/window_display.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <SDL2/SDL_opengl.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "platform/dos/standard_streams.h"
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
// How long a server that took the window may take to show it.
constexpr Uint64 kMapPatienceMs = 5000;

// The drivers that show a window to someone, each with the variable that names its server.
struct RealDriver {
  const char* driver;
  const char* variable;
};
constexpr RealDriver kRealDrivers[] = {{"x11", "DISPLAY"}, {"wayland", "WAYLAND_DISPLAY"}};

const char* Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// A Wayland socket named relative to XDG_RUNTIME_DIR cannot be found without it; the library
// would only print its complaint.
bool CanLookFor(std::string_view driver, const char* server) {
  return driver != "wayland" || server[0] == '/' || Named("XDG_RUNTIME_DIR") != nullptr;
}

// SDL's messages are lines on standard error, never bytes on the text screen.
void LogToStandardError(void*, int, SDL_LogPriority, const char* message) {
  dos::WriteStandardErrorLine(std::string("SDL: ") + message);
}

// SDL must leave SIGINT and SIGTERM to the terminal host, which restores the terminal. Only
// `driver` is tried: SDL's own fallback could end on a driver that shows nothing.
bool StartVideo(const char* driver) {
  SDL_LogSetOutputFunction(LogToStandardError, nullptr);
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);  // over SDL_VIDEODRIVER too
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The software renderer's window surface is the server's own image, not an OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* current = SDL_GetCurrentVideoDriver();
  if (current != nullptr && std::strcmp(current, driver) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
}

SDL_Window* CreateWindow(const char* title) {
  return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kStartWidth, kStartHeight,
                          SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
}

// GL_RENDERER of an OpenGL context, which SDL's accelerated renderer draws through here; empty
// without one. Only the context is made: a renderer would compile its shaders as well, which
// under a software driver costs tens of megabytes more.
std::string GlRenderer() {
  SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString =
      context != nullptr ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
  const GLubyte* name = getString != nullptr ? getString(GL_RENDERER) : nullptr;
  std::string renderer = name != nullptr ? reinterpret_cast<const char*>(name) : "";
  if (context != nullptr) SDL_GL_DeleteContext(context);
  if (window != nullptr) SDL_DestroyWindow(window);
  return renderer;
}

// Mesa's drivers that draw with the processor: through them OpenGL costs more memory and time
// than SDL's own software renderer.
bool DrawnByProcessor(std::string renderer) {
  for (char& c : renderer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
    if (renderer.find(name) != std::string::npos) return true;
  }
  return false;
}

// The OpenGL renderer that SDL's accelerated renderer draws with on `driver`, asked in a child
// process: a driver once loaded stays in memory for good, and here it may be the one not used.
// The child starts at once and is answered only when the window is made, so the program's own
// start goes on meanwhile. It keeps its connection until the parent has its own (Release), since
// an X server whose last client leaves resets and refuses the next one meanwhile.
class RendererProbe {
 public:
  explicit RendererProbe(const char* driver);
  ~RendererProbe() { Release(); }
  RendererProbe(const RendererProbe&) = delete;
  RendererProbe& operator=(const RendererProbe&) = delete;

  // GL_RENDERER, once the child has said it; empty when it found no OpenGL renderer.
  const std::string& Answer();
  // Lets the child end.
  void Release();

 private:
  static void Probe(const char* driver, int answerFd, int holdFd);
  pid_t child_ = -1;
  int answerFd_ = -1;
  int holdFd_ = -1;
  std::string name_;
};

RendererProbe::RendererProbe(const char* driver) {
  int answer[2], hold[2];
  if (pipe(answer) != 0) return;
  if (pipe(hold) != 0) {
    close(answer[0]), close(answer[1]);
    return;
  }
  child_ = fork();
  if (child_ == 0) {
    close(answer[0]), close(hold[1]);
    Probe(driver, answer[1], hold[0]);
  }
  close(answer[1]), close(hold[0]);
  holdFd_ = hold[1];
  answerFd_ = answer[0];
}

const std::string& RendererProbe::Answer() {
  char buffer[256];
  for (ssize_t got = 0;
       child_ > 0 && answerFd_ >= 0 && (got = read(answerFd_, buffer, sizeof buffer)) != 0;) {
    if (got > 0) name_.append(buffer, static_cast<std::size_t>(got));
    if (got < 0 && errno != EINTR) break;
  }
  if (answerFd_ >= 0) close(answerFd_);
  answerFd_ = -1;
  return name_;
}

void RendererProbe::Probe(const char* driver, int answerFd, int holdFd) {
  const int quiet = open("/dev/null", O_WRONLY);  // what the probe prints, the parent prints again
  if (quiet >= 0) dup2(quiet, STDERR_FILENO);
  const std::string name = StartVideo(driver) ? GlRenderer() : "";
  [[maybe_unused]] const ssize_t written = write(answerFd, name.data(), name.size());
  close(answerFd);
  char byte = 0;
  while (read(holdFd, &byte, 1) < 0 && errno == EINTR) {}
  _exit(0);  // nothing of the parent's is cleaned up here
}

void RendererProbe::Release() {
  if (answerFd_ >= 0) close(answerFd_);
  answerFd_ = -1;
  if (holdFd_ >= 0) close(holdFd_);
  holdFd_ = -1;
  if (child_ > 0) waitpid(child_, nullptr, 0);
  child_ = -1;
}

// An X server that offers no direct rendering (neither DRI3 nor DRI2, as a virtual or remote
// server) leaves OpenGL to the processor: in the client, or in the server for indirect GLX.
// Asked on a connection of its own, without OpenGL; held until SDL has its connection, for the
// reset above. Elsewhere only an OpenGL context can tell.
class ServerQuery {
 public:
  explicit ServerQuery(std::string_view driver);
  ~ServerQuery() { Release(); }
  ServerQuery(const ServerQuery&) = delete;
  ServerQuery& operator=(const ServerQuery&) = delete;

  bool drawnByProcessor() const { return drawnByProcessor_; }
  void Release();

 private:
  Display* display_ = nullptr;
  bool drawnByProcessor_ = false;
};

ServerQuery::ServerQuery(std::string_view driver) {
  if (driver != "x11") return;
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return;
  int opcode = 0, event = 0, error = 0;
  drawnByProcessor_ = !XQueryExtension(display_, "DRI3", &opcode, &event, &error) &&
                      !XQueryExtension(display_, "DRI2", &opcode, &event, &error);
}

void ServerQuery::Release() {
  if (display_ != nullptr) XCloseDisplay(display_);
  display_ = nullptr;
}

// The accelerated renderer on a real graphics processor. Where OpenGL would itself be drawn by
// the processor, the picture is drawn straight into the window's own image, which the server
// then takes in the parts that changed; SDL's software renderer, which scales and sends the
// whole window every time, only where that image is not of 4-byte pixels.
struct Drawing {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool software = false;
  bool onSurface = false;
  bool complete() const { return window != nullptr && (onSurface || texture != nullptr); }
};
Drawing CreateDrawing(const char* title, bool software) {
  Drawing drawing{.window = CreateWindow(title), .software = software};
  if (drawing.window == nullptr) return drawing;
  if (software) {
    const SDL_Surface* surface = SDL_GetWindowSurface(drawing.window);
    drawing.onSurface = surface != nullptr && surface->format->BytesPerPixel == 4;
    if (drawing.onSurface) return drawing;
  }
  drawing.renderer =
      SDL_CreateRenderer(drawing.window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
  if (drawing.renderer != nullptr) {
    drawing.texture = SDL_CreateTexture(drawing.renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, kPictureWidth, kPictureHeight);
  }
  return drawing;
}

// An X server answers a map with an expose once the window is on its screen. SDL's Wayland
// driver waits in SDL_ShowWindow for the compositor's first configure of the surface.
bool ShowAndAwaitMap(SDL_Window* window, std::string_view driver) {
  SDL_ShowWindow(window);
  if (driver != "x11") return (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
  const Uint32 id = SDL_GetWindowID(window);
  const Uint64 deadline = SDL_GetTicks64() + kMapPatienceMs;
  SDL_Event event;
  for (Uint64 now = SDL_GetTicks64(); now < deadline; now = SDL_GetTicks64()) {
    if (SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now)) == 0) continue;
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == id &&
        event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      return true;
    }
  }
  return false;
}

// Whether the window shows the picture no more, or at another size: focus, the pointer or a
// move change nothing in it (a part a move uncovers comes as an exposure).
bool LosesPicture(std::uint8_t windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: return true;
    default: return false;
  }
}

}  // namespace

// SDL's video stays up until the process ends, as the adapter did: quitting it would unload
// the X libraries it loaded, and their caches would then read as leaks.
std::unique_ptr<WindowDisplay> WindowDisplay::Open(const char* title, std::string& refusal) {
  std::string tried;
  for (const RealDriver& real : kRealDrivers) {
    const char* server = Named(real.variable);
    if (server == nullptr) continue;
    const bool lookable = CanLookFor(real.driver, server);
    if (lookable) {
      if (std::unique_ptr<WindowDisplay> display = OpenOn(real.driver, title)) return display;
    }
    tried += (tried.empty() ? "" : " or ") + std::string(real.variable) + "=" + server +
             (lookable ? "" : " (XDG_RUNTIME_DIR unset)");
  }
  refusal =
      tried.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : "no window system answers at " + tried;
  return nullptr;
}

std::unique_ptr<WindowDisplay> WindowDisplay::OpenOn(const char* driver, const char* title) {
  ServerQuery server(driver);
  // A process whose video is up already asks itself: a child would share its server connection.
  std::optional<RendererProbe> probe;
  const bool videoUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!server.drawnByProcessor() && !videoUp) probe.emplace(driver);
  if (!StartVideo(driver)) return nullptr;
  server.Release();
  const bool software = server.drawnByProcessor() || DrawnByProcessor(probe ? probe->Answer() : GlRenderer());
  if (probe) probe->Release();
  const Drawing drawing = CreateDrawing(title, software);
  if (!drawing.complete() || !ShowAndAwaitMap(drawing.window, driver)) {
    if (drawing.texture) SDL_DestroyTexture(drawing.texture);
    if (drawing.renderer) SDL_DestroyRenderer(drawing.renderer);
    if (drawing.window) SDL_DestroyWindow(drawing.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(drawing.window, kPictureWidth, kPictureHeight * 6 / 5);
  return std::unique_ptr<WindowDisplay>(
      new WindowDisplay(drawing.window, drawing.renderer, drawing.texture, drawing.software));
}

WindowDisplay::WindowDisplay(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, bool software)
    : window_(window), renderer_(renderer), texture_(texture), software_(software) {}

WindowDisplay::~WindowDisplay() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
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

// Only the part of the picture that changed is converted and sent, unless the window must be
// drawn whole (shown again, exposed, resized).
void WindowDisplay::Draw(const Vga& vga) {
  const ArgbPalette colors = WidenDac(vga.dac.colors());
  if (stale_) onScreen_.Forget();
  const Rect changed = onScreen_.Show(vga.picture(), colors);
  pictureVersion_ = vga.pictureVersion();
  dacVersion_ = vga.dac.version();
  if (changed.empty()) return;
  if (!(renderer_ ? DrawWithRenderer(vga.picture(), colors, changed)
                  : DrawOnSurface(vga.picture(), colors, changed))) {
    onScreen_.Forget();
    return;
  }
  stale_ = false;
  ++drawCount_;
}

bool WindowDisplay::DrawOnSurface(const PictureBytes& picture, const ArgbPalette& colors,
                                  const Rect& changed) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return false;
  const Rect area{0, 0, surface->w, surface->h};
  const bool anew = stale_ || surface != surface_ || area != surfaceArea_;
  if (anew) {
    surface_ = surface;
    surfaceArea_ = area;
    scaling_ = Scaling(FitFourByThree(surface->w, surface->h));
    if (SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0)) != 0) return false;
  }
  if (anew || colors != mappedColors_) {
    for (std::size_t i = 0; i < colors.size(); ++i) {
      surfaceColors_[i] = SDL_MapRGB(surface->format, static_cast<Uint8>(colors[i] >> 16),
                                     static_cast<Uint8>(colors[i] >> 8), static_cast<Uint8>(colors[i]));
    }
    mappedColors_ = colors;
  }
  const Rect part = anew ? scaling_.target() : scaling_.Covering(changed);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  scaling_.Draw(
      picture, surfaceColors_, part,
      {static_cast<std::uint8_t*>(surface->pixels), static_cast<std::size_t>(surface->pitch) * surface->h},
      surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (anew) return SDL_UpdateWindowSurface(window_) == 0;
  const SDL_Rect rect{part.x, part.y, part.width, part.height};
  return part.empty() || SDL_UpdateWindowSurfaceRects(window_, &rect, 1) == 0;
}

// The texture keeps what it held outside the rows written; the window is drawn whole, as a
// renderer's back buffer holds nothing after a present.
bool WindowDisplay::DrawWithRenderer(const PictureBytes& picture, const ArgbPalette& colors,
                                     const Rect& changed) {
  const SDL_Rect rows{0, changed.y, kPictureWidth, changed.height};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, &rows, &pixels, &pitch) != 0) return false;
  ConvertRows(picture, colors, changed.y, changed.height,
              {static_cast<std::uint8_t*>(pixels), static_cast<std::size_t>(pitch) * changed.height}, pitch);
  SDL_UnlockTexture(texture_);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const Rect fit = FitFourByThree(width, height);
  const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  return true;
}

bool WindowDisplay::EventsWaiting() {
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

int WindowDisplay::EventFd() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return -1;
  return ConnectionNumber(info.info.x11.display);
}

void WindowDisplay::PumpEvents(InputQueue& input) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT: input.Add(CloseEvent{}); break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) input.Add(CloseEvent{});
        if (LosesPicture(event.window.event)) stale_ = true;
        break;
      case SDL_KEYDOWN: TakeKeyDown(event.key, input); break;
      case SDL_TEXTINPUT:
        if (!TextCounts(static_cast<std::uint16_t>(SDL_GetModState()))) break;
        textKeys_.clear();
        KeysForText(event.text.text, textKeys_);
        for (KeyCode key : textKeys_) input.Add(KeyEvent{key});
        break;
      default: break;
    }
  }
}

void WindowDisplay::TakeKeyDown(const SDL_KeyboardEvent& key, InputQueue& input) {
  if (std::optional<KeyCode> code = KeyForKeyDown(key.keysym.sym, key.keysym.mod)) input.Add(KeyEvent{*code});
}

}  // namespace platform::window
