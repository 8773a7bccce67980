/*
 * Sets up layers and scenes as nodes of the visible screen size, placed without regard to their
 * anchor, and names a scene's screen after its earliest child.
 */
#include "hop/layer.h"

#include "hop/director.h"
#include "hop/engine.h"
#include "hop/scene.h"

namespace hop {

namespace {
// Without an engine this is a default Size.
Size screenSize() {
  Engine* e = engine();
  return e ? e->director().visibleSize() : Size{};
}
}  // namespace

Layer::Layer() {
  setIgnoreAnchorPointForPosition(true);
  setContentSize(screenSize());
}

Layer* Layer::create() { return make<Layer>(); }

Scene::Scene() {
  setIgnoreAnchorPointForPosition(true);
  setContentSize(screenSize());
}

Scene* Scene::create() { return make<Scene>(); }

std::string Scene::screenName() const {
  // The first child added, whatever its z-order.
  const Node* first = nullptr;
  for (const Node* c : children())
    if (!first || c->insertionOrder() < first->insertionOrder()) first = c;
  // A scene without children gives its own type name.
  return first ? first->typeName() : typeName();
}

}  // namespace hop
