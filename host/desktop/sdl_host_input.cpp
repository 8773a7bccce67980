#include "sdl_host_input.h"

#include <SDL.h>

#include "input_router.h"

namespace {

bool isBackKey(SDL_Keycode key) {
  return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

}  // namespace

void takeHostInput(const hop::ViewRect& view, hop::Size design, InputRouter& router) {
  SDL_PumpEvents();
  if (view.width <= 0 || view.height <= 0) return;
  auto toDesign = [&](int x, int y) { return hop::viewToDesign({float(x), float(y)}, view, design); };
  auto onBand = [&](int x, int y) { return !hop::inView({float(x), float(y)}, view); };
  // Mouse events in order, for as long as they are the host's; the first that is the game's
  // (and all after it) stays for the backend.
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEWHEEL) > 0) {
    const bool press = e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT;
    const bool hosts = router.hostTakesInput() || (press && router.hostTakesTouchAt(toDesign(e.button.x, e.button.y)));
    if (!hosts) break;
    SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
    if (press && onBand(e.button.x, e.button.y))
      continue;  // taken from the game too: the ad covers it
    if (press)
      router.touchBegan(toDesign(e.button.x, e.button.y));
    else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT)
      router.touchEnded(toDesign(e.button.x, e.button.y));
    else if (e.type == SDL_MOUSEMOTION && (e.motion.state & SDL_BUTTON_LMASK))
      router.touchMoved(toDesign(e.motion.x, e.motion.y));
  }
  if (!router.hostTakesInput()) return;
  // Touch-screen fingers arrive as mouse events too; their own events are dropped.
  SDL_FlushEvents(SDL_FINGERDOWN, SDL_FINGERMOTION);
  SDL_Event keys[64];
  int n = 0;
  while ((n = SDL_PeepEvents(keys, 64, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYUP)) > 0) {
    for (int i = 0; i < n; ++i)
      if (keys[i].type == SDL_KEYUP && isBackKey(keys[i].key.keysym.sym)) router.back();
  }
}
