#include "core/missing_box.h"

#include <algorithm>
#include <cmath>

#include "hop/engine.h"
#include "hop/texture_cache.h"

namespace hop {

namespace {
constexpr float kFramePoints = 2;
}

void drawMissingBox(DrawContext& dc, const Rect& local, Color4B color) {
  Engine* e = engine();
  if (!e || local.size.width <= 0 || local.size.height <= 0 || color.a == 0) return;
  const Texture* magenta = e->textures().placeholder();
  Color4B fill = color;
  fill.a = uint8_t(color.a / 3);
  dc.quadLocal(magenta, local, UvRect{}, fill, BlendMode::alpha);

  // The frame keeps its width on screen whatever the node's scale.
  const Affine& t = dc.transform();
  const float sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
  if (sx <= 0 || sy <= 0) return;
  const float w = local.size.width, h = local.size.height;
  const float fx = std::min(kFramePoints / sx, w / 2), fy = std::min(kFramePoints / sy, h / 2);
  const float x = local.minX(), y = local.minY();
  dc.quadLocal(magenta, Rect(x, y, w, fy), UvRect{}, color, BlendMode::alpha);
  dc.quadLocal(magenta, Rect(x, y + h - fy, w, fy), UvRect{}, color, BlendMode::alpha);
  dc.quadLocal(magenta, Rect(x, y + fy, fx, h - 2 * fy), UvRect{}, color, BlendMode::alpha);
  dc.quadLocal(magenta, Rect(x + w - fx, y + fy, fx, h - 2 * fy), UvRect{}, color, BlendMode::alpha);
}

}  // namespace hop
