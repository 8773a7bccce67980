#pragma once
// The movement of a scroll view's inner container, apart from any node: dragging with a rubber
// band beyond the ends, inertia after a release, spring-back, and timed scrolls to a target.
// Positions are the container's lower-left corner in the view's space.
#include "hop/math.h"

namespace hop {

class ScrollMotion {
 public:
  // Allowed positions: lo <= position <= hi per axis (lo is the far end, e.g. the top of a
  // vertical list is shown at y = lo). Keeps the position, clamped.
  void setBounds(Vec2 lo, Vec2 hi);
  void setAxes(bool horizontal, bool vertical);
  // With bounce a drag may pull the container past an end by up to `overshoot` points per axis;
  // it springs back after the release.
  void setBounce(bool on, Vec2 overshoot);

  Vec2 position() const { return pos_; }
  Vec2 lo() const { return lo_; }
  Vec2 hi() const { return hi_; }
  bool moving() const { return mode_ != Mode::idle; }
  bool dragging() const { return mode_ == Mode::drag; }

  // At once, clamped to the bounds; stops any movement.
  void jumpTo(Vec2 p);
  // From the current position to `target` (clamped) in exactly `seconds`; attenuated slows down
  // towards the end. 0 s jumps.
  void scrollTo(Vec2 target, float seconds, bool attenuated);
  void stop();

  void beginDrag();
  // A finger movement (already restricted to the axes by this class).
  void dragBy(Vec2 delta);
  // The finger is lifted: springs back when past an end, else glides on with the release speed.
  void endDrag();
  Vec2 releaseVelocity() const;

  // Advances timed movement; returns true when the position changed.
  bool step(float dt);

  // Past an end (only while bouncing).
  bool outOfBounds() const;
  Vec2 clamp(Vec2 p) const;

 private:
  enum class Mode { idle, drag, scroll };
  Vec2 axisOnly(Vec2 v) const { return {horizontal_ ? v.x : 0.f, vertical_ ? v.y : 0.f}; }

  Vec2 pos_, lo_, hi_;
  bool horizontal_ = false, vertical_ = true;
  bool bounce_ = false;
  Vec2 overshoot_;
  Mode mode_ = Mode::idle;
  // timed scroll
  Vec2 from_, to_;
  float elapsed_ = 0, duration_ = 0;
  bool attenuated_ = false;
  // drag history for the release speed: recent movement and the time it took
  float clock_ = 0;
  struct Sample { float t; Vec2 d; };
  Sample samples_[16];
  int sampleCount_ = 0, sampleNext_ = 0;
};

}  // namespace hop
