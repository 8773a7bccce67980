#pragma once
// The player's one finger. Open-loop gestures (tap, drag along a straight line) are queued as
// press, move and release steps, one per frame; a closed-loop gesture (hold) presses and then asks
// its steer function every frame where the finger goes next, so it can follow what the screen does
// (a tool's working point, a piece that is not clean yet) and lift when the screen says it is done.
//
// A steer function may read the level's nodes: the finger is cleared whenever the screen changes,
// before it is asked again.
#include <deque>
#include <functional>
#include <optional>

#include "hop/math.h"

class InputSink;

class Finger {
 public:
  // Where the finger goes next, given where it is; nullopt lifts it where it is.
  using Steer = std::function<std::optional<hop::Vec2>(hop::Vec2 at)>;

  void tap(hop::Vec2 p);
  // Press at `from`, `frames` moves along the line, release at `to`.
  void drag(hop::Vec2 from, hop::Vec2 to, int frames);
  // Press at `from`, then one move per frame where `steer` says; lifted when it answers nullopt or
  // after `maxSeconds` of game time, whatever the screen shows.
  void hold(hop::Vec2 from, Steer steer, double maxSeconds = 30);

  // Once per frame, before the step: carries out what is due. True while a gesture is under way
  // (nothing new should be decided).
  bool frame(InputSink& input, double now);
  bool busy() const { return !steps_.empty() || wait_ > 0 || steer_; }
  // Forgets every gesture (the screen changed); a finger that is down stays where the screen left it.
  void clear();
  // Lifts a finger that is down where it is, at once.
  void lift(InputSink& input);
  bool isDown() const { return down_; }
  hop::Vec2 at() const { return at_; }

 private:
  struct Step {
    enum Op { press, move, release } op;
    hop::Vec2 p;
    int framesAfter = 1;  // frames this step takes before the next one
  };
  void send(InputSink& input, const Step& step);

  std::deque<Step> steps_;
  int wait_ = 0;
  Steer steer_;
  double steerSeconds_ = 0, steerUntil_ = -1;
  bool down_ = false;
  hop::Vec2 at_;
};
