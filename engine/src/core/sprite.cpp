/*
 * Draws a rectangle of a cached picture, stretched over the node's content box. Setting a picture
 * resets both the rectangle and the content size, so a sub-rectangle has to be chosen afterwards.
 */
#include "hop/sprite.h"

#include "core/missing_box.h"
#include "hop/draw_context.h"
#include "hop/engine.h"
#include "hop/log.h"
#include "hop/texture_cache.h"

namespace hop {

Sprite::Sprite(const std::string& picture) { setPicture(picture); }

Sprite* Sprite::create(const std::string& picture) { return make<Sprite>(picture); }

Sprite* Sprite::create() { return make<Sprite>(); }

void Sprite::describe(NodeInfo& info) const {
  info.type = typeName();
  info.picture = picture_;
}

void Sprite::setPicture(const std::string& picture) {
  picture_ = picture;
  Engine* e = engine();
  texture_ = e ? e->textures().get(picture) : nullptr;
  // The cache answers an unknown name with a placeholder texture, so null here means there was no
  // engine to ask.
  if (!texture_) log(LogLevel::error, "Sprite without an engine: " + picture);
  const float w = texture_ ? static_cast<float>(texture_->width) : 64.0f;
  const float h = texture_ ? static_cast<float>(texture_->height) : 64.0f;
  rect_ = {0, 0, w, h};
  setContentSize({w, h});
}

void Sprite::setTextureRect(const Rect& pixels) {
  rect_ = pixels;
  setContentSize(pixels.size);
}

void Sprite::draw(DrawContext& dc) {
  const Size cs = contentSize();
  if (cs.width <= 0 || cs.height <= 0 || !texture_ || dc.opacity() == 0) return;
  if (texture_->missing) {
    drawMissingBox(dc, {0, 0, cs.width, cs.height}, dc.vertexColor(), picture_);
    return;
  }
  const float tw = static_cast<float>(texture_->width), th = static_cast<float>(texture_->height);
  // Pixels become fractions of the texture: x 32 to 64 of a 128 wide picture gives u 0.25 to 0.5.
  // A flip swaps the two ends, which mirrors the image without moving the quad.
  UvRect uv{rect_.minX() / tw, rect_.minY() / th, rect_.maxX() / tw, rect_.maxY() / th};
  if (flipX_) std::swap(uv.u0, uv.u1);
  if (flipY_) std::swap(uv.v0, uv.v1);
  dc.quadLocal(texture_, {0, 0, cs.width, cs.height}, uv, dc.vertexColor(), blend_);
}

}  // namespace hop
