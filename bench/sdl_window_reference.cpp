// The reference for how soon a window can be there: the least an SDL program does to show one,
// a window of 640x480 filled white, kept until SIGTERM. Its surface is sent to the server as it
// is, without the OpenGL renderer SDL would otherwise draw it with.
// With --keys it is also the reference for a key's effect: each key fills the window anew, red
// and white in turn, the least an SDL program does to show a whole new picture for a key.
#include <SDL2/SDL.h>

#include <cstring>

namespace {

void Fill(SDL_Window* window, bool red) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, red ? 0 : 255, red ? 0 : 255));
  SDL_UpdateWindowSurface(window);
}

}  // namespace

int main(int argc, char** argv) {
  const bool keys = argc > 1 && std::strcmp(argv[1], "--keys") == 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  if (window == nullptr) return 1;
  bool red = false;
  Fill(window, red);
  // What is drawn before the server has mapped and exposed the window may be lost: drawn again
  // on each change of the window's state.
  for (SDL_Event event; SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT;) {
    const bool keyed = keys && event.type == SDL_KEYDOWN;
    if (keyed) red = !red;
    if (keyed || event.type == SDL_WINDOWEVENT) Fill(window, red);
  }
  SDL_Quit();
  return 0;
}
