#include "hop/progress_bar.h"

#include <algorithm>

namespace hop {

// Along each axis the filled part is (1 - rate) + rate * fraction of the picture, centred on the
// midpoint and pushed back inside the picture: midpoint 0 with rate 1 grows from the left edge,
// midpoint 0.5 grows from the middle outwards.
Rect ProgressBar::fillRect(Vec2 midpoint, Vec2 changeRate, float percentage) {
  float f = std::clamp(percentage, 0.f, 100.f) / 100.f;
  auto axis = [f](float mid, float rate, float& lo, float& hi) {
    rate = std::clamp(rate, 0.f, 1.f);
    mid = std::clamp(mid, 0.f, 1.f);
    float half = ((1.f - rate) + rate * f) * 0.5f;
    lo = mid - half;
    hi = mid + half;
    if (lo < 0) {
      hi -= lo;
      lo = 0;
    }
    if (hi > 1) {
      lo -= hi - 1;
      hi = 1;
    }
    lo = std::max(lo, 0.f);
  };
  float x0, x1, y0, y1;
  axis(midpoint.x, changeRate.x, x0, x1);
  axis(midpoint.y, changeRate.y, y0, y1);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace hop
