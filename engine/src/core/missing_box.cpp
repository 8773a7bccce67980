#include "core/missing_box.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hop {

namespace {

constexpr float kFramePoints = 2;

// A bright colour picked by the name (FNV-1a over its bytes gives the hue).
Color3B colourOf(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  const float hue = float(h % 360) / 60.0f;
  const float x = 1 - std::fabs(std::fmod(hue, 2.0f) - 1);
  float r = 0, g = 0, b = 0;
  switch (int(hue)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
  }
  auto channel = [](float v) { return uint8_t(std::lround(80 + 175 * v)); };
  return {channel(r), channel(g), channel(b)};
}

uint8_t times(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * b + 127) / 255); }

}  // namespace

void drawMissingBox(DrawContext& dc, const Rect& local, Color4B color, std::string_view name) {
  if (local.size.width <= 0 || local.size.height <= 0 || color.a == 0) return;
  // Plain colour (no texture): the fill tinted by the node's colour like a picture would be.
  const Color3B own = colourOf(name);
  const Color4B fill{times(own.r, color.r), times(own.g, color.g), times(own.b, color.b), uint8_t(color.a / 3)};
  dc.quadLocal(nullptr, local, UvRect{}, fill, BlendMode::alpha);

  // The frame keeps its width on screen whatever the node's scale.
  const Affine& t = dc.transform();
  const float sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
  if (sx <= 0 || sy <= 0) return;
  const float w = local.size.width, h = local.size.height;
  const float fx = std::min(kFramePoints / sx, w / 2), fy = std::min(kFramePoints / sy, h / 2);
  const float x = local.minX(), y = local.minY();
  const Color4B frame{255, 0, 255, color.a};
  dc.quadLocal(nullptr, Rect(x, y, w, fy), UvRect{}, frame, BlendMode::alpha);
  dc.quadLocal(nullptr, Rect(x, y + h - fy, w, fy), UvRect{}, frame, BlendMode::alpha);
  dc.quadLocal(nullptr, Rect(x, y + fy, fx, h - 2 * fy), UvRect{}, frame, BlendMode::alpha);
  dc.quadLocal(nullptr, Rect(x + w - fx, y + fy, fx, h - 2 * fy), UvRect{}, frame, BlendMode::alpha);
}

}  // namespace hop
