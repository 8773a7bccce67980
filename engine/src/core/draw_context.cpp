/*
 * Collects quads into one vertex and index list and hands them to the renderer in as few calls as
 * it can. Consecutive quads share a call while texture and blend mode stay the same. Whatever must
 * keep its place in the drawing order, such as free triangles or a clip change, flushes the
 * collected quads first, and the destructor flushes the rest, so the renderer must outlive this
 * object.
 */
#include "hop/draw_context.h"

namespace hop {

namespace {
// 16384 quads make 65536 vertices, so the highest index is 65535, the largest a uint16_t holds.
constexpr std::size_t kMaxBatchQuads = 16384;  // 4 vertices each: indices stay within 16 bits
}

DrawContext::DrawContext(Renderer& renderer) : renderer_(renderer) {
  verts_.reserve(1024);
  indices_.reserve(1536);
}

DrawContext::~DrawContext() { flush(); }

void DrawContext::quad(const Texture* texture, const Vec2 corners[4], UvRect uv, Color4B color,
                       BlendMode blend) {
  if (!verts_.empty() && (texture != batchTexture_ || blend != batchBlend_ ||
                          verts_.size() / 4 >= kMaxBatchQuads))
    flush();
  // Set only after the flush above, which still draws with the old texture and blend mode.
  batchTexture_ = texture;
  batchBlend_ = blend;
  const auto base = static_cast<uint16_t>(verts_.size());
  // One append of four: a single capacity check and copy instead of four calls.
  const Vertex four[4] = {{corners[0], uv.u0, uv.v1, color},
                          {corners[1], uv.u1, uv.v1, color},
                          {corners[2], uv.u1, uv.v0, color},
                          {corners[3], uv.u0, uv.v0, color}};
  verts_.insert(verts_.end(), four, four + 4);
  const uint16_t idx[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                           base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
  indices_.insert(indices_.end(), idx, idx + 6);
  ++quads_;
}

void DrawContext::quadLocal(const Texture* texture, const Rect& local, UvRect uv, Color4B color,
                            BlendMode blend) {
  const Vec2 c[4] = {world_.apply({local.minX(), local.minY()}),
                     world_.apply({local.maxX(), local.minY()}),
                     world_.apply({local.maxX(), local.maxY()}),
                     world_.apply({local.minX(), local.maxY()})};
  quad(texture, c, uv, color, blend);
}

void DrawContext::triangles(const Texture* texture, const Vertex* verts, int vertexCount,
                            const uint16_t* indices, int indexCount, BlendMode blend) {
  flush();
  if (vertexCount <= 0 || indexCount <= 0) return;
  renderer_.drawTriangles(texture, verts, vertexCount, indices, indexCount, blend);
  ++calls_;
}

void DrawContext::pushClip(const Rect& world) {
  // Quads collected so far belong under the old clip, so they go out before it changes.
  flush();
  renderer_.pushClip(world);
}

void DrawContext::popClip() {
  flush();
  renderer_.popClip();
}

void DrawContext::flush() {
  if (verts_.empty()) return;
  renderer_.drawTriangles(batchTexture_, verts_.data(), static_cast<int>(verts_.size()),
                          indices_.data(), static_cast<int>(indices_.size()), batchBlend_);
  ++calls_;
  // clear() keeps the capacity, so later batches reuse the memory.
  verts_.clear();
  indices_.clear();
}

}  // namespace hop
