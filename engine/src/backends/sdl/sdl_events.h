#pragma once
// The one place where SDL events become engine input: the mouse is one finger, Escape and
// Backspace are the back key, minimising sends the application to the background.
#include <SDL2/SDL.h>

#include "hop/math.h"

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

// Window coordinates (pixels from the top-left of a window of `window` size) to design points
// of the exact-fit surface `design` (origin bottom-left, y up).
Vec2 windowToDesign(float x, float y, Size window, Size design);

class SdlEventTranslator {
 public:
  // Translates one event; `window` is the window's size in its own coordinates.
  void handle(const SDL_Event& event, Size window, Size design, SdlEventSink& sink);
  bool fingerDown() const { return down_; }
  bool minimized() const { return minimized_; }

 private:
  bool down_ = false;
  bool minimized_ = false;
  Vec2 last_;
};

}  // namespace hop
