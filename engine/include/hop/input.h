#pragma once
// The one entry for input, in design points (origin bottom-left): the SDL backend, the script
// player and tests all come through here. Each call writes an `input` trace line and is delivered
// to the running scene's listeners (unless input is off).
#include "hop/events.h"
#include "hop/math.h"

namespace hop {

class Engine;

class Input {
 public:
  explicit Input(Engine& engine) : engine_(engine) {}
  void touchBegan(Vec2 pt, int id = 0);
  void touchMoved(Vec2 pt, int id = 0);
  void touchEnded(Vec2 pt, int id = 0);
  void touchCancelled(Vec2 pt, int id = 0);
  void keyPressed(int keyCode);
  void keyReleased(int keyCode);
  // The touch with that id, if one is down.
  const Touch* touch(int id) const;

 private:
  Touch* find(int id);
  Engine& engine_;
  std::vector<Touch> down_;
};

}  // namespace hop
