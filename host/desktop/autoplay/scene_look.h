#pragma once
// What the player sees of the running scene: its visible nodes in drawing order, with their
// pictures, world boxes and opacities (what the trace dump shows). Made afresh each time a player
// decides, never kept across frames. It looks only as far as it is asked: find() sees one node by
// its parents; the whole list is gathered the first time a question needs it.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hop/math.h"

namespace hop {
class Node;
}

// The design surface the player touches, in points.
inline constexpr float kScreenWidth = 768, kScreenHeight = 1024;

// What the player sees of one node: only what is drawn and where.
struct SeenNode {
  const hop::Node* node = nullptr;
  std::string type, picture, text;
  hop::Rect box;  // world design points
  int opacity = 255;
  hop::Vec2 centre() const { return {box.midX(), box.midY()}; }
};

class SceneLook {
 public:
  explicit SceneLook(const hop::Node* scene);
  // Every visible node showing the picture (or skeleton base name).
  std::vector<const SeenNode*> all(const std::string& picture) const;
  const SeenNode* first(const std::string& picture) const;
  // Every visible label whose text contains `piece`, in the order of the whole list; found without
  // gathering it (a screen that waits for a text asks each frame).
  std::vector<const SeenNode*> labels(std::string_view piece) const;
  // The node as seen now; nullptr when it is hidden (itself or a parent) or not in the scene.
  const SeenNode* find(const hop::Node* node) const;
  const std::vector<SeenNode>& nodes() const;
  // The centre of the node is on the design surface.
  static bool onScreen(const SeenNode& n);
  static bool onScreen(hop::Vec2 p);

 private:
  void collect(const hop::Node* n) const;
  void collectLabels(const hop::Node* n, std::string_view piece, std::vector<const SeenNode*>& out) const;
  static SeenNode see(const hop::Node* n);
  const hop::Node* scene_;
  mutable bool collected_ = false;
  mutable std::vector<SeenNode> nodes_;
  mutable std::unordered_map<const hop::Node*, SeenNode> found_;  // find(), labels() before the whole list
};

// The node's own box in world design points, drawn or not (hidden hit areas too).
hop::Rect worldBox(const hop::Node& node);
inline hop::Vec2 worldCentre(const hop::Node& node) {
  const hop::Rect r = worldBox(node);
  return {r.midX(), r.midY()};
}
// Where a finger touches the node: the centre of the part of its box that is on the design
// surface (its centre when it is all on it); nullopt when none of it is.
std::optional<hop::Vec2> touchPoint(const hop::Node& node);
// A point moved onto the design surface, a little inside its edges.
hop::Vec2 clampToScreen(hop::Vec2 p);
