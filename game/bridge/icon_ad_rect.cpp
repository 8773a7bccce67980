#include "bridge/icon_ad_rect.h"

#include <climits>
#include <cmath>

namespace {
int truncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);  // truncates towards zero
}
}  // namespace

PixelRect iconAdPixels(float x, float y, float w, float h, const ViewMetrics& view) {
  // Worked in double so that the exact results of common view sizes do not slip below an
  // integer before truncation.
  const double sx = view.scaleX, sy = view.scaleY;
  const double W = view.screenPixels.width, H = view.screenPixels.height;
  const double Dw = view.design.width, Dh = view.design.height;
  const double left = W / 2 + (double(x) - double(w) / 2 - Dw / 2) * sx;
  const double top = H / 2 - (double(y) + double(h) / 2 - Dh / 2) * sy;
  return {truncToInt(left), truncToInt(top), truncToInt(double(w) * sx), truncToInt(double(h) * sy)};
}
