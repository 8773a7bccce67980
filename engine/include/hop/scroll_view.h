#pragma once
// A scrolling window onto a larger inner container. The content size is the view; children added
// to the scroll view go into the inner container, whose size is raised to at least the view's.
// The view clips what it shows, can bounce (be pulled past an end and spring back), scrolls on
// drags (also drags that start on a button inside it: past a few points the button's touch is
// cancelled), glides on after a quick release, and reports every movement to its listener.
//
// Positions in the inner container: origin bottom-left as everywhere. Vertical percentages run
// from 0 with the top of the container shown to 100 with its bottom shown, horizontal ones from 0
// at the left end to 100 at the right end; under bounce they go past 0 and 100.
#include <functional>
#include <vector>

#include "hop/scroll_motion.h"
#include "hop/widget.h"

namespace hop {

enum class ScrollDirection { vertical, horizontal, both };

enum class ScrollEvent {
  scrolling,         // the inner container moved (every movement)
  scrolledToTop,     // a movement reached an end
  scrolledToBottom,
  scrolledToLeft,
  scrolledToRight,
  bounceTop,         // a spring-back from past an end began
  bounceBottom,
  bounceLeft,
  bounceRight,
  autoscrollEnded,   // a timed scroll, glide or spring-back finished
};

class ScrollView : public Widget {
 public:
  using EventCallback = std::function<void(ScrollView*, ScrollEvent)>;

  ScrollView();
  static ScrollView* create();

  const char* typeName() const override { return "ScrollView"; }

  void setDirection(ScrollDirection d);
  ScrollDirection direction() const { return direction_; }

  // The view (the visible window). Keeps the inner container at least this big.
  void setContentSize(Size s) override;
  // The scrolled area; raised to the view size on each axis. Shows its top-left corner.
  void setInnerContainerSize(Size s);
  Size innerContainerSize() const;
  Node* innerContainer() const { return inner_; }
  // The inner container's lower-left corner in the view; jumpTo* and scrollTo* move it.
  Vec2 innerContainerPosition() const;
  void setInnerContainerPosition(Vec2 p);

  // Children go into the inner container (also when added through a Node pointer).
  using Node::addChild;
  void addChild(Node* child, int z, int tag) override;
  void removeAllChildren();
  Node* childByTag(int tag) const;
  const std::vector<Node*>& children() const;

  void setBounceEnabled(bool on);
  bool isBounceEnabled() const { return bounce_; }
  void setScrollBarEnabled(bool on) { scrollBar_ = on; }
  bool isScrollBarEnabled() const { return scrollBar_; }
  void setClippingEnabled(bool on) { clipping_ = on; }
  bool isClippingEnabled() const { return clipping_; }
  // Points a drag must travel along the scroll axis before it scrolls (and cancels a button).
  void setDragThreshold(float points) { threshold_ = points; }

  void addEventListener(EventCallback fn) { listener_ = std::move(fn); }

  // At once.
  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  // Over `seconds`, ending exactly at the end on time; attenuated slows down towards the end.
  void scrollToTop(float seconds, bool attenuated);
  void scrollToBottom(float seconds, bool attenuated);
  void scrollToLeft(float seconds, bool attenuated);
  void scrollToRight(float seconds, bool attenuated);
  // To a container position (clamped to the ends).
  void scrollToPosition(Vec2 p, float seconds, bool attenuated);

  float scrolledPercentVertical() const;
  float scrolledPercentHorizontal() const;
  // A finger drags it, or a timed movement runs.
  bool isScrolling() const;

  bool interceptTouch(TouchPhase phase, Widget* child, Touch& touch) override;
  bool clipRect(Rect& world) const override;
  void update(float dt) override;
  void visit(DrawContext& dc) override;

 protected:
  bool onTouchBegan(Touch& touch) override;
  void onTouchMoved(Touch& touch) override;
  void onTouchEnded(Touch& touch) override;
  void onTouchCancelled(Touch& touch) override;

  // A drag ended; the default glides on or springs back. Page views snap to a page instead.
  virtual void releaseDrag();
  ScrollMotion& motion() { return motion_; }
  // Moves the inner container to where the motion says and reports it.
  void applyMotion();
  void fire(ScrollEvent e);
  void updateBounds();
  Vec2 localPoint(const Touch& t) const { return convertToNodeSpace(t.location()); }

 private:
  void press(Touch& touch);
  // Returns true when this move started a drag.
  bool move(Touch& touch, Widget* child);
  void release();
  void drawScrollBar(DrawContext& dc, const Affine& world, uint8_t shown);

  Node* inner_ = nullptr;
  ScrollDirection direction_ = ScrollDirection::vertical;
  bool bounce_ = false;
  bool scrollBar_ = true;
  bool clipping_ = true;
  float threshold_ = 10.f;
  EventCallback listener_;
  ScrollMotion motion_;
  bool pressed_ = false, dragging_ = false;
  Vec2 pressPoint_, lastPoint_;  // view space
  bool wasMoving_ = false;
  int edges_ = 0;  // bit set of the ends the container rests on (for the reached-end events)
};

}  // namespace hop
