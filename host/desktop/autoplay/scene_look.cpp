#include "autoplay/scene_look.h"

#include <algorithm>

#include "hop/node.h"

SceneLook::SceneLook(const hop::Node* scene) {
  if (scene) collect(scene);
}

void SceneLook::collect(const hop::Node* n) {
  if (!n->isVisible()) return;
  hop::NodeInfo info;
  n->describe(info);
  SeenNode seen;
  seen.node = n;
  seen.type = info.type;
  seen.picture = info.picture;
  seen.text = info.text;
  seen.box = worldBox(*n);
  seen.opacity = n->opacity();
  nodes_.push_back(std::move(seen));
  for (const hop::Node* c : n->children()) collect(c);
}

std::vector<const SeenNode*> SceneLook::all(const std::string& picture) const {
  std::vector<const SeenNode*> out;
  for (const SeenNode& n : nodes_)
    if (n.picture == picture) out.push_back(&n);
  return out;
}

const SeenNode* SceneLook::first(const std::string& picture) const {
  for (const SeenNode& n : nodes_)
    if (n.picture == picture) return &n;
  return nullptr;
}

const SeenNode* SceneLook::find(const hop::Node* node) const {
  for (const SeenNode& n : nodes_)
    if (n.node == node) return &n;
  return nullptr;
}

bool SceneLook::onScreen(hop::Vec2 c) { return c.x >= 0 && c.x <= kScreenWidth && c.y >= 0 && c.y <= kScreenHeight; }

bool SceneLook::onScreen(const SeenNode& n) { return onScreen(n.centre()); }

hop::Rect worldBox(const hop::Node& node) {
  const hop::Size s = node.contentSize();
  return node.nodeToWorldTransform().applyRect(hop::Rect(0, 0, s.width, s.height));
}

std::optional<hop::Vec2> touchPoint(const hop::Node& node) {
  const hop::Rect box = worldBox(node);
  const float left = std::max(box.minX(), 0.0f), right = std::min(box.maxX(), kScreenWidth);
  const float bottom = std::max(box.minY(), 0.0f), top = std::min(box.maxY(), kScreenHeight);
  if (left >= right || bottom >= top) return std::nullopt;
  return hop::Vec2{(left + right) / 2, (bottom + top) / 2};
}

hop::Vec2 clampToScreen(hop::Vec2 p) {
  return {std::clamp(p.x, 8.0f, kScreenWidth - 8), std::clamp(p.y, 8.0f, kScreenHeight - 8)};
}
