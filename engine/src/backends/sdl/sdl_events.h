#pragma once
// The one place where SDL events become engine input: the mouse is one finger, Escape and
// Backspace are the back key, minimising sends the application to the background.
#include <SDL2/SDL.h>

#include "hop/math.h"
#include "hop/view_fit.h"

namespace hop {

// Where translated events go; the backend forwards them to the engine.
class SdlEventSink {
 public:
  virtual ~SdlEventSink() = default;
  virtual void touchBegan(Vec2 design) = 0;
  virtual void touchMoved(Vec2 design) = 0;
  virtual void touchEnded(Vec2 design) = 0;
  virtual void backKey() = 0;
  virtual void quit() = 0;
  virtual void enterBackground() = 0;
  virtual void enterForeground() = 0;
};

class SdlEventTranslator {
 public:
  // Translates one event; `view` is where the game shows in the window, in the window's own
  // coordinates (see fitView). A press on a band beside the view is no touch; a finger that
  // moves or lifts off the view does so at its nearest edge.
  void handle(const SDL_Event& event, const ViewRect& view, Size design, SdlEventSink& sink);
  // The whole window is the view.
  void handle(const SDL_Event& event, Size window, Size design, SdlEventSink& sink) {
    handle(event, ViewRect{0, 0, int(window.width), int(window.height)}, design, sink);
  }
  bool fingerDown() const { return down_; }
  bool minimized() const { return minimized_; }

 private:
  bool down_ = false;
  bool minimized_ = false;
  Vec2 last_;
};

}  // namespace hop
