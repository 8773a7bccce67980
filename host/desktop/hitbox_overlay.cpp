/*
 * Walks the node tree depth first to gather the marked nodes, then draws each one's content box as
 * four thin quads and flushes the batch once at the end.
 */
#include "hitbox_overlay.h"

#include <cmath>
#include <vector>

#include "hop/draw_context.h"
#include "hop/node.h"

namespace {

constexpr float kLine = 2;  // design points
constexpr hop::Color4B kColour{0, 255, 255, 230};

void edge(hop::DrawContext& dc, hop::Vec2 a, hop::Vec2 b) {
  const hop::Vec2 d = b - a;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (length <= 0) return;
  // The unit normal times half the line width: from (0, 0) to (10, 0) it is (0, 1), so the quad
  // covers y from -1 to 1. The zero-length return above keeps this division valid.
  const hop::Vec2 n{-d.y / length * kLine / 2, d.x / length * kLine / 2};
  const hop::Vec2 corners[4] = {a - n, b - n, b + n, a + n};
  dc.quad(nullptr, corners, {}, kColour, hop::BlendMode::alpha);
}

void outline(hop::DrawContext& dc, const hop::Node& node) {
  const hop::Size s = node.contentSize();
  const hop::Affine t = node.nodeToWorldTransform();
  // Corners are transformed one by one, so the outline follows a rotated or skewed node.
  const hop::Vec2 c[4] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({s.width, s.height}),
                          t.apply({0, s.height})};
  for (int i = 0; i < 4; ++i) edge(dc, c[i], c[(i + 1) % 4]);
}

void collect(const hop::Node& n, std::vector<const hop::Node*>& out) {
  if (n.isHitArea()) out.push_back(&n);
  for (const hop::Node* c : n.children()) collect(*c, out);
}

}  // namespace

void drawHitboxes(hop::DrawContext& dc, const hop::Node& root) {
  std::vector<const hop::Node*> areas;
  collect(root, areas);
  for (const hop::Node* n : areas) outline(dc, *n);
  dc.flush();
}
