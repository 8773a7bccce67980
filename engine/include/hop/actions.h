#pragma once
// Timed actions, built as values and handed to Node::run:
//
//   node->run(act::seq(act::delay(0.5f), act::moveBy(0.7f, {0, 500}).ease(Ease::backOut),
//                      act::fadeTo(0, 254),
//                      act::forever(act::seq(act::scaleTo(0.5f, 0.9f).ease(Ease::elasticIn(0.3f)),
//                                            act::scaleTo(0.5f, 1.0f)))));
//
// An Action is an immutable description; copying one is cheap and running it twice runs two
// independent copies. Durations are seconds; a negative or NaN duration counts as 0. Instant
// actions (call, show, hide, place, removeSelf, fadeTo(0, ..), ...) that follow each other in a
// sequence all run in the same frame. A sequence hands the time one step leaves over to the next
// step, so it ends exactly on time whatever the frame length.
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "hop/easing.h"
#include "hop/math.h"

namespace hop {

class Node;

// Pictures shown one after the other on a Sprite, `delayPerUnit` seconds each, `loops` times
// (the sprite keeps the last picture at the end).
struct FrameAnimation {
  std::vector<std::string> pictures;
  float delayPerUnit = 0.1f;
  int loops = 1;
};

namespace detail {
struct ActionProgram;
}

namespace act {

class Action {
 public:
  // Eases the progress of this action (for a sequence or spawn: of its whole time).
  Action ease(Ease e) const;
  // The tag Node::stopActionByTag looks for (top-level actions only). Default -1.
  Action tag(int t) const;

  // Seconds; infinity for forever (and for anything containing it).
  float duration() const;
  int tagValue() const { return tag_; }

  // Engine side.
  const std::shared_ptr<const detail::ActionProgram>& program() const { return program_; }
  explicit Action(std::shared_ptr<const detail::ActionProgram> p, int tag = -1)
      : program_(std::move(p)), tag_(tag) {}

 private:
  std::shared_ptr<const detail::ActionProgram> program_;
  int tag_ = -1;
};

constexpr float kForever = std::numeric_limits<float>::infinity();

// Composites.
Action seqOf(const std::vector<Action>& steps);
Action spawnOf(const std::vector<Action>& parts);
template <class... A>
Action seq(const A&... steps) { return seqOf({steps...}); }
template <class... A>
Action spawn(const A&... parts) { return spawnOf({parts...}); }
// Runs `body` n times in a row (n <= 0 runs nothing).
Action repeat(const Action& body, int n);
// Runs `body` again and again; a body that takes no time runs once per frame.
Action forever(const Action& body);
// Runs `body` at `factor` times its speed (0 freezes it; negative counts as 0).
Action speed(const Action& body, float factor);

// Instant actions.
Action call(std::function<void()> fn);
Action show();
Action hide();
Action toggleVisibility();
Action place(Vec2 pt);
// Removes the node from its parent (it is deleted at the end of the frame).
Action removeSelf();

// Interval actions. Moves and jumps are relative to where the node is when they start and add
// up with other moves running at the same time.
Action delay(float t);
Action moveTo(float t, Vec2 pt);
Action moveBy(float t, Vec2 delta);
Action jumpTo(float t, Vec2 pt, float height, int jumps);
Action jumpBy(float t, Vec2 delta, float height, int jumps);
Action scaleTo(float t, float s);
Action scaleTo(float t, float sx, float sy);
Action scaleBy(float t, float s);
Action scaleBy(float t, float sx, float sy);
// 2D rotation in degrees, clockwise positive. rotateTo takes the shorter way round.
Action rotateTo(float t, float deg);
Action rotateBy(float t, float deg);
// Rotation about the x (horizontal) and y (vertical) axes, in degrees.
Action rotate3DTo(float t, float xDeg, float yDeg);
Action rotateXTo(float t, float deg);
Action rotateYTo(float t, float deg);
Action fadeTo(float t, int opacity);
Action fadeIn(float t);
Action fadeOut(float t);
// Changes the picture of a Sprite (no effect on other nodes).
Action animate(FrameAnimation animation);

}  // namespace act
}  // namespace hop
