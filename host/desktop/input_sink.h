#pragma once
// Where injected input goes: the script player and the autoplay player touch the screen through
// this, so that input meets the host's ad overlays first, exactly as a finger would.
#include <optional>

#include "hop/math.h"

class InputSink {
 public:
  virtual ~InputSink() = default;
  // Design points of the screen, origin bottom-left.
  virtual void touchBegan(hop::Vec2 p) = 0;
  virtual void touchMoved(hop::Vec2 p) = 0;
  virtual void touchEnded(hop::Vec2 p) = 0;
  // Press and release of the back key.
  virtual void back() = 0;
  // The host takes input now (one of its ads shows): what is sent goes to it, not to the game.
  virtual bool hostTakesInput() const { return false; }
  // The touch that is down began on the host's ad or banner: the host holds it to its end.
  virtual bool hostHoldsTouch() const { return false; }
  // A touch beginning at p would be the host's (a banner lies there, or a full-window ad shows).
  virtual bool hostTakesTouchAt(hop::Vec2 p) const { return hostTakesInput(); }
  // What closes the host's ad or dialog, once a player can see it (a full-window ad's close
  // button, the rating dialog's Later), in design points; nullopt while there is none.
  // (The parent gate's close button while it shows.)
  virtual std::optional<hop::Rect> hostCloseButton() const { return std::nullopt; }
  // The parent gate's right answer, when the one giving this input may answer as a grown-up;
  // nullopt otherwise (a child closes the gate).
  virtual std::optional<hop::Rect> hostGateAnswer() const { return std::nullopt; }
};
