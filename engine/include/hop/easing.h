#pragma once
// Easings: plain functions of the progress t in [0, 1] that map 0 to 0 and 1 to 1 (back and
// elastic overshoot in between). An `Ease` is a function plus its parameter, cheap to copy.
namespace hop {

struct Ease {
  using Fn = float (*)(float t, float param);
  Fn fn = nullptr;  // nullptr: linear
  float param = 0;

  float operator()(float t) const { return fn ? fn(t, param) : t; }
  bool linear() const { return fn == nullptr; }

  static const Ease linearEase;
  static const Ease backIn;
  static const Ease backOut;
  static const Ease backInOut;
  static const Ease bounceOut;
  static const Ease sineOut;
  // Elastic easings; `period` as in the usual formulation (0.3 is the common choice).
  static Ease elasticIn(float period = 0.3f);
  static Ease elasticOut(float period = 0.3f);
};

namespace easing {
float backIn(float t, float);
float backOut(float t, float);
float backInOut(float t, float);
float bounceOut(float t, float);
float sineOut(float t, float);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
}  // namespace easing

}  // namespace hop
