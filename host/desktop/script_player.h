#pragma once
// Plays a parsed script: before each frame's step, the commands that are due run, in file order;
// taps release on the next frame and drags move once per frame. One finger. Its clock is the
// engine's running time (Director::runningTime): the game time plus the seconds the game stood
// still in the background, so that a script can close an ad that holds the game.
#include <vector>

#include "hop/math.h"
#include "script.h"

namespace hop {
class Engine;
}
class AdControl;
class InputSink;

class ScriptPlayer {
 public:
  ScriptPlayer(std::vector<ScriptCommand> commands, AdControl& ads);

  void frame(hop::Engine& engine, InputSink& input);
  // Commands that could not be carried out (no such node, no pixels for a screenshot), each
  // reported with its line when it happened.
  int failures() const { return failures_; }
  // Seconds the game has stood still in the background so far, as of the last frame: the
  // script's clock less the game's.
  double backgroundSeconds() const { return backgroundSeconds_; }

 private:
  struct Drag {
    hop::Vec2 from, to;
    double start = 0, seconds = 0;
  };
  void run(const ScriptCommand& c, hop::Engine& engine, InputSink& input);
  bool locate(const NodeRef& ref, const ScriptCommand& c, hop::Engine& engine, hop::Vec2& out);
  void startDrag(hop::Vec2 from, hop::Vec2 to, double seconds, double now, InputSink& input);
  void fail(const ScriptCommand& c, const std::string& why);

  std::vector<ScriptCommand> commands_;
  std::size_t next_ = 0;
  AdControl& ads_;
  std::vector<hop::Vec2> releases_;  // taps to release on this frame
  std::vector<Drag> drags_;
  int failures_ = 0;
  double backgroundSeconds_ = 0;
};
