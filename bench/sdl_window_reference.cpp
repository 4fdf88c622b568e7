// The reference for how soon a window can be there: the least an SDL program does to show one,
// a window of 640x480 filled white, kept until SIGTERM. Its surface is sent to the server as it
// is, without the OpenGL renderer SDL would otherwise draw it with.
#include <SDL2/SDL.h>

namespace {

void Fill(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
  SDL_UpdateWindowSurface(window);
}

}  // namespace

int main() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  if (window == nullptr) return 1;
  Fill(window);
  // What is drawn before the server has mapped and exposed the window may be lost: drawn again
  // on each change of the window's state.
  for (SDL_Event event; SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT;) {
    if (event.type == SDL_WINDOWEVENT) Fill(window);
  }
  SDL_Quit();
  return 0;
}
