/*
 * Works out each view's rectangle from the current design and window sizes, caching nothing; fixed
 * views use design points directly, while the banners scale from window pixels.
 */
#include "adsdk/ad_layout.h"

hop::Rect AdLayout::fromPixels(const hop::Rect& px) const {
  if (window.width <= 0 || window.height <= 0) return px;
  const float sx = design.width / window.width, sy = design.height / window.height;
  // The y axis flips here, so the pixel rectangle's lower edge, minY plus height, becomes the
  // bottom of the design rectangle.
  return {px.minX() * sx, design.height - (px.minY() + px.size.height) * sy, px.size.width * sx,
          px.size.height * sy};
}

hop::Rect AdLayout::closeButton() const { return {design.width - 110, design.height - 110, 90, 90}; }

hop::Rect AdLayout::rateButton() const { return {design.width / 2 - 230, design.height / 2 - 130, 200, 80}; }

hop::Rect AdLayout::laterButton() const { return {design.width / 2 + 30, design.height / 2 - 130, 200, 80}; }

hop::Rect AdLayout::visitButton() const { return {design.width / 2 - 180, 120, 360, 90}; }

hop::Rect AdLayout::topBanner(int pixels) const {
  if (pixels <= 0 || window.height <= 0) return {};
  const float h = pixels * design.height / window.height;
  return {0, design.height - h, design.width, h};
}

hop::Rect AdLayout::rectangleBanner() const {
  if (window.width <= 0) return {};
  // At 540 x 960 the scale is 1 and the pixel rectangle is {120, 702, 300, 250}, ending 8 pixels
  // above the window's bottom edge.
  const float scale = window.width / 540.0f;
  return fromPixels({(window.width - 300 * scale) / 2, window.height - 250 * scale - 8 * scale, 300 * scale,
                     250 * scale});
}

hop::Rect AdLayout::message() const { return {design.width / 2 - 300, 300, 600, 90}; }
