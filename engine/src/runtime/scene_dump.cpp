// The `dump` trace: every node of the running scene in drawing order.
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/node.h"
#include "hop/scene.h"
#include "hop/trace.h"

namespace hop {

namespace {

// The node's own line comes after those of its children with negative z and before the rest, so a
// parent does not always precede its children; depth tells the levels apart. The children must
// already be sorted by z order.
void dumpNode(Trace& tr, const Node& n, int depth) {
  const auto& kids = n.children();
  std::size_t i = 0;
  for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) dumpNode(tr, *kids[i], depth + 1);

  NodeInfo info;
  n.describe(info);
  const Affine world = n.nodeToWorldTransform();
  // A position is given in the parent's space, so the parent's transform takes it to the world. A
  // node without a parent is written as it is.
  const Vec2 pos = n.parent() ? n.parent()->convertToWorldSpace(n.position()) : n.position();
  const Size cs = n.contentSize();
  const Rect box = world.applyRect({0, 0, cs.width, cs.height});
  std::vector<TraceField> f;
  f.push_back({"type", info.type});
  if (!info.picture.empty()) f.push_back({"picture", info.picture});
  if (!info.text.empty()) f.push_back({"text", info.text});
  f.push_back({"x", pos.x});
  f.push_back({"y", pos.y});
  // The smallest corner followed by width and height, not two corners.
  f.push_back({"box", std::vector<double>{box.minX(), box.minY(), box.size.width, box.size.height}});
  f.push_back({"scale", std::vector<double>{n.scaleX(), n.scaleY()}});
  f.push_back({"rotation", n.rotation()});
  f.push_back({"opacity", static_cast<int>(n.opacity())});
  f.push_back({"visible", n.isVisible()});
  f.push_back({"tag", n.tag()});
  f.push_back({"z", n.localZOrder()});
  f.push_back({"depth", depth});
  tr.write("dump", f);

  for (; i < kids.size(); ++i) dumpNode(tr, *kids[i], depth + 1);
}

}  // namespace

// Writes nothing when the trace is off or no scene is running.
void Engine::dumpScene() {
  if (!trace_->enabled()) return;
  if (Scene* s = director_->runningScene()) dumpNode(*trace_, *s, 0);
}

}  // namespace hop
