#pragma once
// Where a portrait game stands in a window of any shape. A phone runs the game upright, so a
// window wider than tall (a desktop, a tablet held wide) shows it as the phone would: centred at
// the window's full height, at the phone's shape, between plain bands. A window taller than wide,
// or square, is all game (the design surface stretched to it in x and y).
//
//   const hop::ViewRect v = hop::fitView(960, 540, hop::kPortraitAspect);  // {328, 0, 304, 540}
#include <algorithm>
#include <cmath>

#include "hop/math.h"

namespace hop {

// The phone's upright shape, width over height.
inline constexpr float kPortraitAspect = 9.0f / 16;

// A rectangle of whole pixels, measured from the window's top-left corner.
struct ViewRect {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const ViewRect&) const = default;
};

// The part of a width x height window that shows the game. aspect <= 0 (or a window not wider
// than tall): the whole window.
inline ViewRect fitView(int width, int height, float aspect) {
  if (aspect <= 0 || width <= height || height <= 0) return {0, 0, std::max(width, 0), std::max(height, 0)};
  const int w = std::clamp(static_cast<int>(std::lround(height * aspect)), 1, width);
  return {(width - w) / 2, 0, w, height};
}

// A point of the window (y down) on the game's design surface (origin bottom-left, y up), when
// the view shows it stretched in x and y. Points off the view land on its nearest edge.
inline Vec2 viewToDesign(Vec2 window, const ViewRect& view, Size design) {
  if (view.width <= 0 || view.height <= 0) return {};
  const float x = std::clamp(window.x - static_cast<float>(view.x), 0.0f, static_cast<float>(view.width));
  const float y = std::clamp(window.y - static_cast<float>(view.y), 0.0f, static_cast<float>(view.height));
  return {x / static_cast<float>(view.width) * design.width,
          design.height - y / static_cast<float>(view.height) * design.height};
}

// True when the window point lies on the view (its edges included), not on a band.
inline bool inView(Vec2 window, const ViewRect& view) {
  return window.x >= static_cast<float>(view.x) && window.x <= static_cast<float>(view.x + view.width) &&
         window.y >= static_cast<float>(view.y) && window.y <= static_cast<float>(view.y + view.height);
}

}  // namespace hop
