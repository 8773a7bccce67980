/*
 * Searches a node tree depth first, in drawing order, for the index-th visible node that shows a
 * picture. One counter is shared by the whole recursion.
 */
#include "node_finder.h"

#include "hop/node.h"

namespace {

// Drawing order: negative-z children, the node itself, then the other children.
hop::Node* visit(hop::Node* n, const std::string& picture, int& remaining) {
  // A hidden node cuts off its whole subtree.
  if (!n->isVisible()) return nullptr;
  const auto& kids = n->children();
  std::size_t i = 0;
  for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i)
    if (hop::Node* hit = visit(kids[i], picture, remaining)) return hit;
  hop::NodeInfo info;
  n->describe(info);
  // The counter drops only on a match: with index 1 the first match takes it from 1 to 0 and the
  // second is returned.
  if (info.picture == picture && remaining-- == 0) return n;
  for (; i < kids.size(); ++i)
    if (hop::Node* hit = visit(kids[i], picture, remaining)) return hit;
  return nullptr;
}

}  // namespace

hop::Node* findShownNode(hop::Node* root, const std::string& picture, int index) {
  if (!root || index < 0) return nullptr;
  int remaining = index;
  return visit(root, picture, remaining);
}

hop::Vec2 worldCentre(const hop::Node& node) {
  const hop::Size s = node.contentSize();
  const hop::Rect world = node.nodeToWorldTransform().applyRect({0, 0, s.width, s.height});
  return {world.midX(), world.midY()};
}
