/*
 * Answers questions about the visible part of a scene tree from snapshots of its nodes. Questions
 * about the whole scene walk the tree once and fill nodes_. Before that walk, find() and labels()
 * visit only what they need and keep their snapshots in found_; after it they read nodes_. The
 * pointers handed out lead into one of these two containers, so they must not outlive the
 * SceneLook.
 */
#include "autoplay/scene_look.h"

#include <algorithm>
#include <cstring>

#include "hop/node.h"

SceneLook::SceneLook(const hop::Node* scene) : scene_(scene) {}

SeenNode SceneLook::see(const hop::Node* n) {
  hop::NodeInfo info;
  n->describe(info);
  SeenNode seen;
  seen.node = n;
  seen.type = std::move(info.type);
  seen.picture = std::move(info.picture);
  seen.text = std::move(info.text);
  seen.box = worldBox(*n);
  seen.opacity = n->opacity();
  return seen;
}

void SceneLook::collect(const hop::Node* n) const {
  // A hidden node takes its whole subtree with it, even children that are themselves marked
  // visible.
  if (!n->isVisible()) return;
  nodes_.push_back(see(n));
  for (const hop::Node* c : n->children()) collect(c);
}

const std::vector<SeenNode>& SceneLook::nodes() const {
  if (!collected_) {
    collected_ = true;
    if (scene_) collect(scene_);
  }
  return nodes_;
}

std::vector<const SeenNode*> SceneLook::all(const std::string& picture) const {
  std::vector<const SeenNode*> out;
  for (const SeenNode& n : nodes())
    if (n.picture == picture) out.push_back(&n);
  return out;
}

const SeenNode* SceneLook::first(const std::string& picture) const {
  for (const SeenNode& n : nodes())
    if (n.picture == picture) return &n;
  return nullptr;
}

std::vector<const SeenNode*> SceneLook::labels(std::string_view piece) const {
  std::vector<const SeenNode*> out;
  if (collected_) {
    for (const SeenNode& n : nodes_)
      if (n.type == "Label" && n.text.find(piece) != std::string::npos) out.push_back(&n);
  } else if (scene_) {
    collectLabels(scene_, piece, out);
  }
  return out;
}

// The walk of collect(), seeing only the labels that match.
void SceneLook::collectLabels(const hop::Node* n, std::string_view piece, std::vector<const SeenNode*>& out) const {
  if (!n->isVisible()) return;
  // Comparing the type name first spares filling a NodeInfo for nodes that are no labels.
  if (std::strcmp(n->typeName(), "Label") == 0) {  // what describe() gives as its type
    hop::NodeInfo info;
    n->describe(info);
    if (info.type == "Label" && info.text.find(piece) != std::string::npos) {
      // A node already seen keeps its first snapshot. An unordered_map leaves its elements in
      // place as it grows, so pointers given out earlier stay good.
      auto it = found_.find(n);
      if (it == found_.end()) it = found_.emplace(n, see(n)).first;
      out.push_back(&it->second);
    }
  }
  for (const hop::Node* c : n->children()) collectLabels(c, piece, out);
}

const SeenNode* SceneLook::find(const hop::Node* node) const {
  if (collected_) {
    for (const SeenNode& n : nodes_)
      if (n.node == node) return &n;
    return nullptr;
  }
  // Seen when it and every parent up to the scene are visible.
  if (!node || !scene_) return nullptr;
  for (const hop::Node* p = node;; p = p->parent()) {
    // Running out of parents before reaching scene_ means the node is not in this scene.
    if (!p || !p->isVisible()) return nullptr;
    if (p == scene_) break;
  }
  auto it = found_.find(node);
  if (it == found_.end()) it = found_.emplace(node, see(node)).first;
  return &it->second;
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
  // A box from x = -100 to 60 is cut to 0 to 60 and touched at x = 30; one from -100 to -20 gives
  // left 0, right -20, so no point.
  if (left >= right || bottom >= top) return std::nullopt;
  return hop::Vec2{(left + right) / 2, (bottom + top) / 2};
}

hop::Vec2 clampToScreen(hop::Vec2 p) {
  // Keeps x within 8 to 760 and y within 8 to 1016; a point already inside comes back unchanged,
  // which tapLevelButton relies on when it compares the two.
  return {std::clamp(p.x, 8.0f, kScreenWidth - 8), std::clamp(p.y, 8.0f, kScreenHeight - 8)};
}
