/*
 * Turns linear progress t, 0 at the start of a step and 1 at its end, into eased progress; the
 * back and elastic curves leave 0..1 on the way. The curves share one (t, period) signature, so
 * that an Ease can pair a function pointer with one period. Curves without a period leave that
 * argument unnamed.
 */
#include "hop/easing.h"

#include <cmath>
#include <numbers>

#include "hop/float_math.h"
namespace hop {

namespace easing {

namespace {
constexpr float kBack = 1.70158f;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
// Zero, negative and NaN all fall back to 0.3, so the elastic curves never divide by zero.
float period(float p) { return p > 0 ? p : 0.3f; }
}  // namespace

float backIn(float t, float) { return t * t * ((kBack + 1) * t - kBack); }

float backOut(float t, float) {
  t -= 1;
  return t * t * ((kBack + 1) * t + kBack) + 1;
}

float backInOut(float t, float) {
  const float s = kBack * 1.525f;
  t *= 2;
  if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
  t -= 2;
  return 0.5f * (t * t * ((s + 1) * t + s)) + 1;
}

// 7.5625 is 2.75 squared, which makes the arcs meet at 1: at t = 1/2.75 the first gives 1 and the
// second 0.25 + 0.75.
float bounceOut(float t, float) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float sineOut(float t, float) { return sine(t * std::numbers::pi_v<float> / 2); }

float elasticIn(float t, float p) {
  // The ends are returned exactly, since the damped sine below only comes near them.
  if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
  p = period(p);
  const float s = p / 4;
  t -= 1;
  return -powerOfTwo(10 * t) * sine((t - s) * kTwoPi / p);
}

float elasticOut(float t, float p) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
  p = period(p);
  const float s = p / 4;
  return powerOfTwo(-10 * t) * sine((t - s) * kTwoPi / p) + 1;
}

}  // namespace easing

const Ease Ease::linearEase{};
const Ease Ease::backIn{&easing::backIn, 0};
const Ease Ease::backOut{&easing::backOut, 0};
const Ease Ease::backInOut{&easing::backInOut, 0};
const Ease Ease::bounceOut{&easing::bounceOut, 0};
const Ease Ease::sineOut{&easing::sineOut, 0};
Ease Ease::elasticIn(float period) { return {&easing::elasticIn, period}; }
Ease Ease::elasticOut(float period) { return {&easing::elasticOut, period}; }

}  // namespace hop
