/*
 * Shows the part of a picture that a percentage uncovers. fillRect gives that part as fractions of
 * the whole; filledRect scales it to the content size for the quad, while draw turns the same
 * fractions into texture coordinates, so the picture is cropped rather than squeezed.
 */
#include "hop/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "hop/draw_context.h"
#include "hop/engine.h"
#include "hop/sprite.h"
#include "hop/texture_cache.h"

namespace hop {

ProgressBar::ProgressBar(const std::string& picture) : picture_(picture) {
  if (Engine* e = engine()) texture_ = e->textures().get(picture);
  if (texture_) setContentSize(Size(float(texture_->width), float(texture_->height)));
}

ProgressBar* ProgressBar::create(const std::string& picture) { return make<ProgressBar>(picture); }

ProgressBar* ProgressBar::create(const Sprite* sprite) {
  auto* bar = make<ProgressBar>(sprite ? sprite->picture() : std::string());
  if (sprite) {
    bar->setColor(sprite->color());
    bar->setOpacity(sprite->opacity());
    bar->setBlendMode(sprite->blendMode());
  }
  return bar;
}

void ProgressBar::describe(NodeInfo& info) const {
  Node::describe(info);
  info.picture = picture_;
}

void ProgressBar::setPercentage(float p) {
  // std::clamp would let NaN through, so it is caught first and counts as 0.
  percentage_ = std::isnan(p) ? 0.f : std::clamp(p, 0.f, 100.f);
}

Rect ProgressBar::filledRect() const {
  Rect f = fillRect(midpoint_, rate_, percentage_);
  Size s = contentSize();
  return Rect(f.origin.x * s.width, f.origin.y * s.height, f.size.width * s.width,
              f.size.height * s.height);
}

void ProgressBar::draw(DrawContext& dc) {
  if (!texture_) return;
  Rect f = fillRect(midpoint_, rate_, percentage_);
  if (f.size.width <= 0 || f.size.height <= 0) return;
  // Texture rows run from the top, the fill rectangle from the bottom.
  UvRect uv{f.minX(), 1.f - f.maxY(), f.maxX(), 1.f - f.minY()};
  // With midpoint y 0 and rate y 1, 25 percent fills y 0 to 0.25, which becomes v 0.75 to 1, the
  // bottom quarter of the picture.
  dc.quadLocal(texture_, filledRect(), uv, dc.vertexColor(), blend_);
}

}  // namespace hop
