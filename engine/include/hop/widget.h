#pragma once
// The base of the touchable UI widgets (buttons, scroll views, page views). A widget registers
// its own one-by-one touch listener, so the widget drawn on top is asked first. A widget takes a
// touch only when it is enabled, visible with all its ancestors, every widget above it is enabled
// (a disabled scroll view's buttons take nothing) and the touch lies inside it and inside every
// scroll view that clips it.
//
// The listener is bound when the widget is made; like every listener it dies when the widget
// leaves the tree, so widgets are added once and not moved between parents.
#include "hop/events.h"
#include "hop/node.h"

namespace hop {

enum class TouchPhase { began, moved, ended, cancelled };

class Widget : public Node {
 public:
  Widget();
  const char* typeName() const override { return "Widget"; }

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // A swallowing widget keeps the touches it takes from the listeners below it (default on).
  void setSwallowTouches(bool swallow);
  bool isSwallowingTouches() const { return swallow_; }

  // Enabled, shown, and no disabled widget above it.
  bool acceptsTouches() const;
  // `world` is inside the content box and inside every clipping ancestor.
  bool hitTest(Vec2 world) const;

  // The nearest widget among the ancestors.
  Widget* parentWidget() const;

  // Called by a child widget on each phase of a touch it took, so that a scroll view can turn the
  // touch into a drag. Returning true for a moved phase means the parent takes the touch over: the
  // child then gets cancelTouch() and passes only the rest of the touch up.
  virtual bool interceptTouch(TouchPhase phase, Widget* child, Touch& touch) { return false; }
  // The touch this widget took was taken over by a parent (see interceptTouch).
  virtual void cancelTouch() {}
  // World rectangle children are clipped to, when this widget clips.
  virtual bool clipRect(Rect& world) const { return false; }

 protected:
  // Own touch handling; onTouchBegan returns whether the widget takes the touch.
  virtual bool onTouchBegan(Touch& touch) { return false; }
  virtual void onTouchMoved(Touch& touch) {}
  virtual void onTouchEnded(Touch& touch) {}
  virtual void onTouchCancelled(Touch& touch) {}

 private:
  void bindListener();
  bool enabled_ = true;
  bool swallow_ = true;
  ListenerId listener_ = 0;
};

}  // namespace hop
