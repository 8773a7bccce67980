/*
 * Queues press, move and release steps and sends at most one touch per frame to the input sink.
 * Once the queue is empty, a stored steer function picks each further move until it ends or time
 * runs out.
 */
#include "autoplay/finger.h"

#include "input_sink.h"

void Finger::tap(hop::Vec2 p) {
  steps_.push_back({Step::press, p, 2});
  steps_.push_back({Step::release, p, 1});
}

void Finger::drag(hop::Vec2 from, hop::Vec2 to, int frames) {
  steps_.push_back({Step::press, from, 1});
  for (int i = 1; i <= frames; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(frames);
    steps_.push_back({Step::move, from + (to - from) * f, 1});
  }
  steps_.push_back({Step::release, to, 1});
}

void Finger::hold(hop::Vec2 from, Steer steer, double maxSeconds) {
  steps_.push_back({Step::press, from, 1});
  steer_ = std::move(steer);
  steerSeconds_ = maxSeconds;
  // Negative means not started: frame() sets the end at the first steering, after the queued
  // press.
  steerUntil_ = -1;
}

// Keeps down_ and at_, so lift() can still end the touch afterwards.
void Finger::clear() {
  steps_.clear();
  wait_ = 0;
  steer_ = nullptr;
}

void Finger::lift(InputSink& input) {
  if (down_) send(input, {Step::release, at_, 1});
}

void Finger::send(InputSink& input, const Step& step) {
  switch (step.op) {
    case Step::press: input.touchBegan(step.p); down_ = true; break;
    case Step::move: input.touchMoved(step.p); break;
    case Step::release: input.touchEnded(step.p); down_ = false; break;
  }
  at_ = step.p;
}

bool Finger::frame(InputSink& input, double now) {
  if (wait_ > 0) {
    --wait_;
    return true;
  }
  if (!steps_.empty()) {
    const Step step = steps_.front();
    steps_.pop_front();
    send(input, step);
    // A tap's press has framesAfter 2, so wait_ is 1: one idle frame, then the release.
    wait_ = step.framesAfter - 1;
    return true;
  }
  if (!steer_) return false;
  if (steerUntil_ < 0) steerUntil_ = now + steerSeconds_;
  std::optional<hop::Vec2> next;
  // Past the limit next stays empty, which lifts the finger as a nullopt does.
  if (now < steerUntil_) next = steer_(at_);
  if (!next) {
    steer_ = nullptr;
    send(input, {Step::release, at_, 1});
    return true;
  }
  send(input, {Step::move, *next, 1});
  return true;
}
