/*
 * Keeps a tree of nodes, works out each node's placement from its own fields and those of its
 * parents, and draws the tree in z order. A parent deletes its children; a node taken out of the
 * tree goes to the engine's node pool, which deletes it later unless it has a parent again or is
 * held. Transforms and child order are recomputed only when a dirty flag asks for it. Actions,
 * timers and listeners are kept by the engine per node, so leaving the tree stops them for the
 * whole subtree.
 */
#include "hop/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "hop/action_manager.h"
#include "hop/draw_context.h"
#include "hop/engine.h"
#include "hop/events.h"
#include "hop/float_math.h"
#include "hop/log.h"
#include "hop/node_pool.h"
#include "hop/scheduler.h"

namespace hop {

namespace {
// Insertion order across all parents; only its order matters.
uint32_t gArrival = 0;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
}  // namespace

Node::Node() = default;

Node::~Node() {
  // The whole subtree goes with its parent; holds_ is not looked at here, so a hold does not keep
  // a child alive.
  for (Node* c : children_) {
    c->parent_ = nullptr;
    delete c;
  }
  children_.clear();
  if (Engine* e = engine()) {
    // Normally already stopped when the node left its tree; this covers direct teardown.
    e->actions().stopAll(this);
    e->scheduler().unscheduleAll(this);
    if (listeners_ > 0) e->events().removeListenersFor(this);
  }
}

Node* Node::create() { return make<Node>(); }

void Node::describe(NodeInfo& info) const { info.type = typeName(); }

const Affine& Node::localTransform() const {
  if (!dirty_) return local_;
  const float ax = anchor_.x * contentSize_.width;
  const float ay = anchor_.y * contentSize_.height;
  float px = position_.x, py = position_.y;
  // Here position_ places the corner rather than the anchor: with size 100 and anchor 0.5, x 10
  // becomes 60, and the translation below takes the 50 off again when nothing is scaled or
  // rotated.
  if (ignoreAnchor_) {
    px += ax;
    py += ay;
  }
  float sx = scaleX_, sy = scaleY_;
  // A turn about the other axes is only a flattening, with no perspective: 60 degrees halves the
  // width.
  if (rotationY_ != 0) sx *= cosine(rotationY_ * kDegToRad);
  if (rotationX_ != 0) sy *= cosine(rotationX_ * kDegToRad);
  float cr = 1, sr = 0;
  if (rotation_ != 0) {
    sineCosine(rotation_ * kDegToRad, sr, cr);
  }
  // Clockwise rotation with y up: x' = cos x + sin y, y' = -sin x + cos y.
  Affine m;
  m.a = cr * sx;
  m.b = -sr * sx;
  m.c = sr * sy;
  m.d = cr * sy;
  // The translation is chosen so that the anchor point lands on (px, py) and stays there under
  // rotation and scaling. With the anchor at (50, 25) and a turn of 90 degrees, tx is px - 25 and
  // ty is py + 50.
  m.tx = px - (m.a * ax + m.c * ay);
  m.ty = py - (m.b * ax + m.d * ay);
  local_ = m;
  dirty_ = false;
  return local_;
}

Affine Node::nodeToParentTransform() const { return localTransform(); }

Affine Node::nodeToWorldTransform() const {
  Affine m = localTransform();
  for (const Node* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

Rect Node::boundingBox() const {
  return localTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

uint8_t Node::displayedOpacity() const {
  int op = opacity_;
  // Whole-number division rounds down at each level: 128 under a parent of 128 gives 64.
  for (const Node* p = parent_; p; p = p->parent_) op = op * p->opacity_ / 255;
  return static_cast<uint8_t>(op);
}

void Node::setLocalZOrder(int z) {
  if (z == z_) return;
  z_ = z;
  // A new arrival number puts the node after the siblings already at that z; setting the same z
  // again returns above and keeps its place.
  arrival_ = ++gArrival;
  if (parent_) parent_->childrenDirty_ = true;
}

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0); }

void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int z, int tag) {
  if (!child || child == this) return;
  if (child->parent_) {
    log(LogLevel::warning, "addChild: the node already has a parent; left where it is");
    return;
  }
  child->parent_ = this;
  child->z_ = z;
  child->tag_ = tag;
  child->arrival_ = ++gArrival;
  children_.push_back(child);
  childrenDirty_ = true;
  // The child takes the parent's state either way, so a paused node put under a running parent
  // resumes.
  if (child->paused_ != paused_) child->inheritPause(paused_);
}

void Node::removeChild(Node* child) {
  if (!child || child->parent_ != this) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  child->parent_ = nullptr;
  child->detached();
  // Not deleted here: until the pool collects, the caller may add the node elsewhere, but its
  // actions and timers are already gone.
  if (Engine* e = engine()) e->nodes().add(child);
}

void Node::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
  std::vector<Node*> old;
  // The list is emptied before the first child is detached, so the loop does not depend on
  // children_ staying unchanged.
  old.swap(children_);
  Engine* e = engine();
  for (Node* c : old) {
    c->parent_ = nullptr;
    c->detached();
    if (e) e->nodes().add(c);
  }
}

void Node::detached() {
  if (Engine* e = engine()) {
    e->actions().stopAll(this);
    e->scheduler().unscheduleAll(this);
    if (listeners_ > 0) e->events().removeListenersFor(this);
  }
  // Cleared along with the timers, otherwise enableFrameUpdate would return early once the node is
  // back in a tree.
  frameUpdate_ = false;
  for (Node* c : children_) c->detached();
}

Node* Node::childByTag(int tag) const {
  for (Node* c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

Node* Node::childByName(std::string_view name) const {
  for (Node* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

void Node::sortChildren() const {
  std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    // Arrival breaks ties in z, so the unstable std::sort still keeps siblings in the order they
    // were added.
    return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
}

const std::vector<Node*>& Node::children() const {
  if (childrenDirty_) sortChildren();
  return children_;
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

int Node::depth() const {
  int d = 0;
  for (const Node* p = parent_; p; p = p->parent_) ++d;
  return d;
}

void Node::release() {
  // Surplus releases are ignored. A node that still has a parent stays with it; only a parentless
  // one goes to the pool.
  if (holds_ > 0 && --holds_ == 0 && !parent_)
    if (Engine* e = engine()) e->nodes().add(this);
}

void Node::run(const act::Action& action) {
  if (Engine* e = engine())
    e->actions().run(this, action);
  else
    log(LogLevel::error, "Node::run without an engine");
}

void Node::stopAllActions() {
  if (Engine* e = engine()) e->actions().stopAll(this);
}

void Node::stopActionByTag(int tag) {
  if (Engine* e = engine()) e->actions().stopByTag(this, tag);
}

void Node::schedule(TimerFn fn, float interval, std::string key) {
  if (Engine* e = engine()) e->scheduler().schedule(this, std::move(key), std::move(fn), interval, -1);
}

void Node::scheduleOnce(TimerFn fn, float delay, std::string key) {
  if (Engine* e = engine()) e->scheduler().schedule(this, std::move(key), std::move(fn), delay, 0);
}

void Node::unschedule(const std::string& key) {
  if (Engine* e = engine()) e->scheduler().unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
  if (Engine* e = engine()) e->scheduler().unscheduleAll(this);
  frameUpdate_ = false;
}

bool Node::isScheduled(const std::string& key) const {
  Engine* e = engine();
  return e && e->scheduler().isScheduled(this, key);
}

void Node::enableFrameUpdate() {
  if (frameUpdate_) return;
  if (Engine* e = engine()) {
    e->scheduler().scheduleUpdate(this);
    frameUpdate_ = true;
  }
}

void Node::disableFrameUpdate() {
  if (!frameUpdate_) return;
  if (Engine* e = engine()) e->scheduler().unscheduleUpdate(this);
  frameUpdate_ = false;
}

void Node::setPaused(bool paused) { inheritPause(paused); }

void Node::inheritPause(bool p) {
  if (paused_ != p) {
    if (Engine* e = engine()) e->scheduler().noteNodeStateChanged();
  }
  paused_ = p;
  // Passed down even when this node's own state did not change, so a child paused by itself
  // follows its parent again.
  for (Node* c : children_) c->inheritPause(p);
}

void Node::visit(DrawContext& dc) {
  if (!visible_) return;
  const Affine parentWorld = dc.transform();
  const uint8_t parentOpacity = dc.opacity();
  const Color3B parentColor = dc.color();
  const Affine world = parentWorld * localTransform();
  // Opacity multiplies down the tree, colour does not: parentColor is read only to be put back at
  // the end.
  const auto shown = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
  const auto& kids = children();
  std::size_t i = 0;
  // Children with negative z come first in the sorted list and are drawn behind the node itself;
  // the second loop carries on from the same index.
  for (; i < kids.size() && kids[i]->z_ < 0; ++i) {
    dc.setNodeState(world, shown, color_);
    kids[i]->visit(dc);
  }
  dc.setNodeState(world, shown, color_);
  draw(dc);
  for (; i < kids.size(); ++i) {
    dc.setNodeState(world, shown, color_);
    kids[i]->visit(dc);
  }
  dc.setNodeState(parentWorld, parentOpacity, parentColor);
}

Node* adoptNode(Node* n) {
  if (Engine* e = engine())
    e->nodes().add(n);
  else
    log(LogLevel::warning, "a node was made without an engine; nobody will delete it");
  return n;
}

}  // namespace hop
