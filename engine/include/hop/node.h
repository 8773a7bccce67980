#pragma once
// The scene graph node.
//
// Coordinates are design points, origin bottom-left, y up. Rotation is in degrees, clockwise
// positive; setRotation3D turns the node about its x and y axes, seen with an orthographic
// projection (about y the width shrinks by cos, about x the height). The anchor point (0.5, 0.5 by
// default) is the point of the content box that sits at the position and about which the node
// scales and turns. Drawing order: local z-order, then the order of insertion.
//
// Lifetime: create nodes with hop::make<T>(...) (or T::create(...)); they are owned by their
// parent. A node that is in no tree at the end of the frame is deleted then. A node removed from
// the tree stops its actions, timers and listeners at once and is deleted at the end of the frame,
// so a pointer taken this frame stays valid until the frame ends.
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hop/actions.h"
#include "hop/math.h"

namespace hop {

class DrawContext;
class Scene;

// What the trace dump says about a node besides its transform.
struct NodeInfo {
  std::string type;     // typeName()
  std::string picture;  // picture file or skeleton base name, if any
  std::string text;     // label text, if any
};

// Aligned to a cache line, so that the hot front below lies in one line of every node.
class alignas(64) Node {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static Node* create();

  // The class name shown in traces; screens override it with their own name.
  virtual const char* typeName() const { return "Node"; }
  // Fills `info` for the trace dump (the default sets the type only).
  virtual void describe(NodeInfo& info) const;

  // --- transform -------------------------------------------------------------------------------
  void setPosition(Vec2 p) { position_ = p; dirty_ = true; }
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
  void setPositionX(float x) { position_.x = x; dirty_ = true; }
  void setPositionY(float y) { position_.y = y; dirty_ = true; }
  Vec2 position() const { return position_; }
  float positionX() const { return position_.x; }
  float positionY() const { return position_.y; }

  void setScale(float s) { scaleX_ = scaleY_ = s; dirty_ = true; }
  void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; dirty_ = true; }
  void setScaleX(float s) { scaleX_ = s; dirty_ = true; }
  void setScaleY(float s) { scaleY_ = s; dirty_ = true; }
  float scale() const { return scaleX_; }  // the x scale, like a uniform scale reads back
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }

  void setRotation(float deg) { rotation_ = deg; dirty_ = true; }
  float rotation() const { return rotation_; }
  void setRotation3D(float xDeg, float yDeg) { rotationX_ = xDeg; rotationY_ = yDeg; dirty_ = true; }
  float rotationX() const { return rotationX_; }
  float rotationY() const { return rotationY_; }

  void setAnchorPoint(Vec2 a) { anchor_ = a; dirty_ = true; }
  Vec2 anchorPoint() const { return anchor_; }
  // When set, the position is that of the lower-left corner of the content box and the anchor only
  // centres scaling and rotation (layers and scenes work this way).
  void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; dirty_ = true; }
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

  virtual void setContentSize(Size s) { contentSize_ = s; dirty_ = true; }
  Size contentSize() const { return contentSize_; }

  // The content box in the parent's space.
  Rect boundingBox() const;
  Affine nodeToParentTransform() const;
  Affine nodeToWorldTransform() const;
  Affine worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
  Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
  Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

  // --- look ------------------------------------------------------------------------------------
  void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  // True when this node and all its ancestors are visible.
  bool isVisibleInTree() const;

  // 0-255; the displayed opacity is own × parent's displayed / 255.
  void setOpacity(int opacity) { opacity_ = static_cast<uint8_t>(opacity < 0 ? 0 : opacity > 255 ? 255 : opacity); }
  uint8_t opacity() const { return opacity_; }
  uint8_t displayedOpacity() const;
  void setColor(Color3B c) { color_ = c; }
  Color3B color() const { return color_; }

  // --- identity and order -----------------------------------------------------------------------
  void setLocalZOrder(int z);
  int localZOrder() const { return z_; }
  void setTag(int tag) { tag_ = tag; }
  int tag() const { return tag_; }
  void setName(std::string name) { name_ = std::move(name); }
  // A hit area: a node, usually hidden or fully transparent, that the screen tests touches or
  // other nodes against (a marker, a drop or body target). Nothing in the engine acts on it; a
  // host can outline such nodes to check where they lie.
  void setHitArea(bool on) { hitArea_ = on; }
  bool isHitArea() const { return hitArea_; }
  const std::string& name() const { return name_; }

  // --- tree ------------------------------------------------------------------------------------
  // Adds a node that has no parent (a node that already has one is left where it is, with a log
  // line). The child takes over this node's paused state.
  void addChild(Node* child);
  void addChild(Node* child, int z);
  // The one the others go through; containers (scroll views) override it to put children elsewhere.
  virtual void addChild(Node* child, int z, int tag);
  // Detaching stops the child's (and its subtree's) actions, timers and listeners at once; the
  // child is deleted at the end of the frame unless it is added somewhere again before then.
  void removeChild(Node* child);
  void removeFromParent();
  void removeAllChildren();
  Node* childByTag(int tag) const;
  Node* childByName(std::string_view name) const;
  // Children in drawing order (z-order, then insertion order).
  const std::vector<Node*>& children() const;
  Node* parent() const { return parent_; }
  // The root of this node's tree (itself when it has no parent).
  Node* root();
  // Increases with every addChild and z-order change (ties in drawing order go by it).
  uint32_t insertionOrder() const { return arrival_; }
  // Number of ancestors.
  int depth() const;

  // Keeps a node without a parent alive past the end of the frame (pairs with release()).
  void retain() { ++holds_; }
  void release();

  // --- actions ---------------------------------------------------------------------------------
  void run(const act::Action& action);
  void stopAllActions();
  // Stops the first running action with that tag.
  void stopActionByTag(int tag);
  // Top-level actions running on this node (a sequence counts once).
  int numberOfRunningActions() const { return actionCount_; }

  // --- timers ----------------------------------------------------------------------------------
  using TimerFn = std::function<void(float dt)>;
  // Calls fn every `interval` seconds of game time (0: every frame), catching up after long
  // frames. Scheduling a key that is already scheduled updates its interval and function.
  void schedule(TimerFn fn, float interval, std::string key);
  // Calls fn once, `delay` seconds from now (0: on the next frame).
  void scheduleOnce(TimerFn fn, float delay, std::string key);
  template <class F>
    requires(std::invocable<F> && !std::invocable<F, float>)
  void schedule(F fn, float interval, std::string key) {
    schedule(TimerFn([f = std::move(fn)](float) mutable { f(); }), interval, std::move(key));
  }
  template <class F>
    requires(std::invocable<F> && !std::invocable<F, float>)
  void scheduleOnce(F fn, float delay, std::string key) {
    scheduleOnce(TimerFn([f = std::move(fn)](float) mutable { f(); }), delay, std::move(key));
  }
  void unschedule(const std::string& key);
  void unscheduleAllCallbacks();
  bool isScheduled(const std::string& key) const;

  // After this, update(dt) is called every frame after the actions (while not paused).
  void enableFrameUpdate();
  void disableFrameUpdate();
  virtual void update(float dt) {}

  // Paused nodes run no actions, timers or frame updates and get no input. Applies to the subtree.
  void setPaused(bool paused);
  bool isPaused() const { return paused_; }

  // --- drawing ---------------------------------------------------------------------------------
  // Draws this node alone; the context holds its world transform and displayed opacity/colour.
  virtual void draw(DrawContext& dc) {}
  // Draws the subtree: negative-z children, this node, then the other children. Override to wrap
  // the subtree (clipping); call Node::visit inside.
  virtual void visit(DrawContext& dc);

  // --- engine bookkeeping ----------------------------------------------------------------------
  uint32_t actionEpoch() const { return actionEpoch_; }
  uint32_t timerEpoch() const { return timerEpoch_; }
  void noteActionStarted() { ++actionCount_; }
  // Invalidates every running action of the node at once (the manager drops them later). Only
  // ActionManager::stopAll calls it: the manager's frame loop looks at epochs only after a stop.
  void bumpActionEpoch() { ++actionEpoch_; actionCount_ = 0; }
  void bumpTimerEpoch() { ++timerEpoch_; }
  void noteActionEnded() { if (actionCount_ > 0) --actionCount_; }
  bool hasListeners() const { return listeners_ > 0; }
  void noteListener(int delta) { listeners_ += delta; }
  // True while retain() holds the node (the director holds its scenes this way).
  bool isHeld() const { return holds_ > 0; }

 private:
  friend class Director;
  friend class NodePool;
  void detached();           // stop everything in the subtree
  void inheritPause(bool p);
  void sortChildren() const;

  // What the action and timer passes read and write, together at the front (with the vtable
  // pointer, the first 36 bytes of the object): a frame then touches one cache line of each node.
  Vec2 position_;
  float scaleX_ = 1, scaleY_ = 1;
  uint32_t actionEpoch_ = 0;
  bool paused_ = false;
  mutable bool dirty_ = true;
  uint8_t opacity_ = 255;
  bool visible_ = true;
  uint32_t timerEpoch_ = 0;
  float rotation_ = 0, rotationX_ = 0, rotationY_ = 0;
  Vec2 anchor_{0.5f, 0.5f};
  Size contentSize_;
  bool ignoreAnchor_ = false;
  bool frameUpdate_ = false;
  bool pooled_ = false;
  bool hitArea_ = false;
  mutable bool childrenDirty_ = false;
  Color3B color_;
  int z_ = 0;
  int tag_ = -1;
  uint32_t arrival_ = 0;
  int actionCount_ = 0;
  int listeners_ = 0;
  int holds_ = 0;
  std::string name_;
  Node* parent_ = nullptr;
  mutable std::vector<Node*> children_;
  mutable Affine local_;

 public:
  // The node's transform in its parent, cached until a transform property changes.
  const Affine& localTransform() const;
};

// Creates a node owned by the engine until it is added to a tree (see the lifetime rule above).
Node* adoptNode(Node* n);
template <class T, class... Args>
T* make(Args&&... args) {
  T* n = new T(std::forward<Args>(args)...);
  adoptNode(n);
  return n;
}

}  // namespace hop
