/*
 * Turns one SDL event at a time into calls on the sink. Two flags carried between calls keep these
 * paired: moves and ends are sent only for a touch that began, and a return to the foreground only
 * after a move to the background. Other events fall through without effect.
 */
#include "backends/sdl/sdl_events.h"

namespace hop {

void SdlEventTranslator::handle(const SDL_Event& event, const ViewRect& view, Size design,
                                SdlEventSink& sink) {
  auto toDesign = [&](int x, int y) { return viewToDesign({float(x), float(y)}, view, design); };
  auto toBackground = [&] {
    if (minimized_) return;
    // A finger held down when the window goes away is lifted where it was.
    if (down_) {
      // Cleared here so that the button's later release does not end the same touch twice.
      down_ = false;
      sink.touchEnded(last_);
    }
    minimized_ = true;
    sink.enterBackground();
  };
  auto toForeground = [&] {
    if (!minimized_) return;
    minimized_ = false;
    sink.enterForeground();
  };
  switch (event.type) {
    case SDL_QUIT:
      sink.quit();
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Tested in window coordinates, before the conversion pulls a point on a band to the view's
      // edge.
      if (event.button.button == SDL_BUTTON_LEFT && !down_ &&
          inView({float(event.button.x), float(event.button.y)}, view)) {
        down_ = true;
        last_ = toDesign(event.button.x, event.button.y);
        sink.touchBegan(last_);
      }
      break;
    case SDL_MOUSEMOTION:
      if (down_) {
        last_ = toDesign(event.motion.x, event.motion.y);
        sink.touchMoved(last_);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      // No view test here: a release on a band must still clear down_, or every later press would
      // be ignored.
      if (event.button.button == SDL_BUTTON_LEFT && down_) {
        down_ = false;
        last_ = toDesign(event.button.x, event.button.y);
        sink.touchEnded(last_);
      }
      break;
    // Acts on release, since a held key repeats its key-down events.
    case SDL_KEYUP:
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
          event.key.keysym.sym == SDLK_AC_BACK) {
        sink.backKey();
      }
      break;
    case SDL_APP_DIDENTERBACKGROUND:
      toBackground();
      break;
    case SDL_APP_WILLENTERFOREGROUND:
      toForeground();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        // Hiding an already minimised window sends nothing more, as minimized_ is set.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          toBackground();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          toForeground();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace hop
