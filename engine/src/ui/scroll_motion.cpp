#include "hop/scroll_motion.h"

#include <algorithm>
#include <cmath>

namespace hop {

namespace {
constexpr float kSpringBackSeconds = 0.3f;
constexpr float kGlideSeconds = 0.75f;
constexpr float kMinGlideSpeed = 60.f;  // points per second
constexpr float kVelocityWindow = 0.1f;  // seconds of drag history for the release speed

// A rubber band: the farther past the end, the less the finger moves the container.
float band(float p, float lo, float hi, float delta, float limit, bool bounce) {
  float next = p + delta;
  if (!bounce || limit <= 0) return std::clamp(next, lo, hi);
  if ((next > hi && delta > 0) || (next < lo && delta < 0)) {
    float edge = next > hi ? hi : lo;
    float past = std::fabs(p - edge);
    if ((p > hi || p < lo)) {
      float resist = std::max(0.f, 1.f - past / limit);
      next = p + delta * 0.5f * resist;
    } else {
      next = edge + (next - edge) * 0.5f;
    }
  }
  return std::clamp(next, lo - limit, hi + limit);
}
}  // namespace

void ScrollMotion::setBounds(Vec2 lo, Vec2 hi) {
  lo_ = {std::min(lo.x, hi.x), std::min(lo.y, hi.y)};
  hi_ = {std::max(lo.x, hi.x), std::max(lo.y, hi.y)};
  pos_ = clamp(pos_);
  mode_ = Mode::idle;
}

void ScrollMotion::setAxes(bool horizontal, bool vertical) {
  horizontal_ = horizontal;
  vertical_ = vertical;
}

void ScrollMotion::setBounce(bool on, Vec2 overshoot) {
  bounce_ = on;
  overshoot_ = overshoot;
}

Vec2 ScrollMotion::clamp(Vec2 p) const {
  return {std::clamp(p.x, lo_.x, hi_.x), std::clamp(p.y, lo_.y, hi_.y)};
}

bool ScrollMotion::outOfBounds() const { return !(clamp(pos_) == pos_); }

void ScrollMotion::jumpTo(Vec2 p) {
  pos_ = clamp(p);
  mode_ = Mode::idle;
}

void ScrollMotion::stop() { mode_ = Mode::idle; }

void ScrollMotion::scrollTo(Vec2 target, float seconds, bool attenuated) {
  target = clamp(target);
  if (!(seconds > 0)) {
    pos_ = target;
    mode_ = Mode::idle;
    return;
  }
  from_ = pos_;
  to_ = target;
  elapsed_ = 0;
  duration_ = seconds;
  attenuated_ = attenuated;
  mode_ = Mode::scroll;
}

void ScrollMotion::beginDrag() {
  mode_ = Mode::drag;
  sampleCount_ = 0;
  sampleNext_ = 0;
}

void ScrollMotion::dragBy(Vec2 delta) {
  if (mode_ != Mode::drag) beginDrag();
  delta = axisOnly(delta);
  Vec2 before = pos_;
  pos_.x = band(pos_.x, lo_.x, hi_.x, delta.x, overshoot_.x, bounce_);
  pos_.y = band(pos_.y, lo_.y, hi_.y, delta.y, overshoot_.y, bounce_);
  samples_[sampleNext_] = {clock_, pos_ - before};
  sampleNext_ = (sampleNext_ + 1) % 16;
  sampleCount_ = std::min(sampleCount_ + 1, 16);
}

Vec2 ScrollMotion::releaseVelocity() const {
  Vec2 sum;
  float oldest = clock_;
  for (int i = 0; i < sampleCount_; ++i) {
    const Sample& s = samples_[i];
    if (clock_ - s.t > kVelocityWindow) continue;
    sum += s.d;
    oldest = std::min(oldest, s.t);
  }
  // Movements of the current frame count as one frame's time at least.
  float span = std::max(clock_ - oldest, 1.f / 60.f);
  return sum * (1.f / span);
}

void ScrollMotion::endDrag() {
  if (mode_ != Mode::drag) return;
  mode_ = Mode::idle;
  if (outOfBounds()) {
    scrollTo(clamp(pos_), kSpringBackSeconds, true);
    return;
  }
  Vec2 v = axisOnly(releaseVelocity());
  if (v.length() < kMinGlideSpeed) return;
  // An attenuated (cubic ease-out) glide starts at 3 * distance / time: match the finger's speed.
  Vec2 target = clamp(pos_ + v * (kGlideSeconds / 3.f));
  if (!(target == pos_)) scrollTo(target, kGlideSeconds, true);
}

bool ScrollMotion::step(float dt) {
  clock_ += dt;
  if (mode_ != Mode::scroll) return false;
  Vec2 before = pos_;
  elapsed_ += dt;
  // Frame times summed in float drift by far less than this; without it a scroll of n frames
  // could end one frame late.
  if (elapsed_ >= duration_ - 1e-4f) {
    pos_ = to_;
    mode_ = Mode::idle;
  } else {
    float t = elapsed_ / duration_;
    float k = attenuated_ ? 1.f - (1.f - t) * (1.f - t) * (1.f - t) : t;
    pos_ = from_ + (to_ - from_) * k;
  }
  return !(pos_ == before);
}

}  // namespace hop
