#pragma once
// The progress panel of a rubbing step: a back picture waiting above the screen with a horizontal
// bar on it. It slides down into view when a step starts and up out of view when it ends; each rub
// adds to the bar, and the bar is set to exactly 100 % when the last piece is done (rubs alone
// add up to a little less).
//
// The level keeps its progressBack and progressBar members and one of these pointing at them:
//   progress = {progressBack, progressBar};
#include "hop/math.h"

namespace hop {
class ProgressBar;
class Sprite;
}  // namespace hop

namespace kit {

struct ProgressPanel {
  hop::Sprite* back = nullptr;
  hop::ProgressBar* bar = nullptr;
  hop::Vec2 outBy{0, 800};  // from the place in view to the place above the screen
  float seconds = 0.5f;     // of each slide

  // After `delay` (when above 0): gated "entry_sfx.mp3", then down by outBy with back-out easing.
  void slideIn(float delay = 0) const;
  // Gated "exit_sfx.mp3", up by outBy with back-in easing, bar to 0 %; with `comeBack` it then
  // waits `pause` seconds, plays gated "entry_sfx.mp3" and comes down again with back-out easing.
  void slideOut(bool comeBack, float pause = 0.2f) const;
  // The bar's percentage plus `percent`, worked in double precision and stored back as a float.
  void add(double percent) const;
  // Exactly 100 %.
  void fill() const;
  float percentage() const;
};

}  // namespace kit
