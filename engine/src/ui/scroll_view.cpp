/*
 * Shows a window onto a larger inner container that holds the children, and moves it by finger, by
 * timed scroll or by jump. motion_ owns the position and its limits; applyMotion() copies it to
 * the inner node and fires the events, so it has to follow a change of motion_ that should become
 * visible. Touches arrive directly or through interceptTouch() from a child widget, and both ways
 * run press(), move() and release(). update() advances timed scrolls and reports their end.
 */
#include "hop/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "hop/draw_context.h"

namespace hop {

namespace {
// Bits, so that a corner can hold two ends at once.
enum Edge { top = 1, bottom = 2, left = 4, right = 8 };
constexpr float kScrollBarWidth = 4.f;
constexpr uint8_t kScrollBarOpacity = 140;
}  // namespace

ScrollView::ScrollView() {
  Node* inner = make<Node>();
  inner->setAnchorPoint({0, 0});
  // Called on Node directly, because this class's addChild() hands children to inner_, which is
  // not set yet.
  Node::addChild(inner, 0, -1);
  inner_ = inner;
  enableFrameUpdate();
  setDirection(ScrollDirection::vertical);
}

ScrollView* ScrollView::create() { return make<ScrollView>(); }

void ScrollView::setDirection(ScrollDirection d) {
  direction_ = d;
  motion_.setAxes(d != ScrollDirection::vertical, d != ScrollDirection::horizontal);
  updateBounds();
}

void ScrollView::setContentSize(Size s) {
  Node::setContentSize(s);
  if (!inner_) return;
  Size in = inner_->contentSize();
  // The container keeps its size unless the view outgrows it: a 300 x 1000 container in a view
  // raised to 300 x 400 stays as it is, and y becomes 400 - 1000 = -600, the top.
  inner_->setContentSize(Size(std::max(in.width, s.width), std::max(in.height, s.height)));
  updateBounds();
  motion_.jumpTo({0, s.height - inner_->contentSize().height});
  applyMotion();
}

void ScrollView::setInnerContainerSize(Size s) {
  Size view = contentSize();
  inner_->setContentSize(Size(std::max(s.width, view.width), std::max(s.height, view.height)));
  updateBounds();
  // Show the top-left corner, where the content starts.
  motion_.jumpTo({0, view.height - inner_->contentSize().height});
  applyMotion();
}

Size ScrollView::innerContainerSize() const { return inner_->contentSize(); }

Vec2 ScrollView::innerContainerPosition() const { return inner_->position(); }

void ScrollView::setInnerContainerPosition(Vec2 p) {
  motion_.jumpTo(p);
  applyMotion();
}

// setBounds() also clamps the position and ends a drag or scroll in progress, so a new size,
// direction or bounce setting stops the motion.
void ScrollView::updateBounds() {
  if (!inner_) return;
  Size view = contentSize(), in = inner_->contentSize();
  // The container's lower-left corner: x from (view - inner) (right end shown) to 0 (left end);
  // y from (view - inner) (top shown) to 0 (bottom shown). A fixed axis stays at the top-left.
  Vec2 lo{view.width - in.width, view.height - in.height};
  // A 200 high view of a 500 high container gives lo.y = -300: the container's top is then at -300
  // + 500 = 200, level with the view's top.
  Vec2 hi{0, 0};
  if (direction_ == ScrollDirection::vertical) lo.x = hi.x = 0;
  if (direction_ == ScrollDirection::horizontal) hi.y = lo.y;
  motion_.setBounds(lo, hi);
  motion_.setBounce(bounce_, Vec2(view.width * 0.5f, view.height * 0.5f));
}

void ScrollView::setBounceEnabled(bool on) {
  bounce_ = on;
  updateBounds();
}

void ScrollView::addChild(Node* child, int z, int tag) {
  if (!inner_) {  // the inner container itself, while the view is being made
    Node::addChild(child, z, tag);
    return;
  }
  inner_->addChild(child, z, tag);
}
void ScrollView::removeAllChildren() { inner_->removeAllChildren(); }
Node* ScrollView::childByTag(int tag) const { return inner_->childByTag(tag); }
const std::vector<Node*>& ScrollView::children() const { return inner_->children(); }

// --- movement ------------------------------------------------------------------------------------

void ScrollView::fire(ScrollEvent e) {
  if (listener_) listener_(this, e);
}

void ScrollView::applyMotion() {
  Vec2 before = inner_->position();
  Vec2 now = motion_.position();
  if (now == before) return;
  inner_->setPosition(now);
  fire(ScrollEvent::scrolling);
  // The ends the container rests on or is pulled past, reported once when reached.
  Vec2 lo = motion_.lo(), hi = motion_.hi();
  int edges = 0;
  bool v = direction_ != ScrollDirection::horizontal, h = direction_ != ScrollDirection::vertical;
  if (v && lo.y < hi.y && now.y <= lo.y) edges |= top;
  if (v && lo.y < hi.y && now.y >= hi.y) edges |= bottom;
  if (h && lo.x < hi.x && now.x >= hi.x) edges |= left;
  if (h && lo.x < hi.x && now.x <= lo.x) edges |= right;
  // With lo.y at -300, moving from -250 to -300 reports the top; pulling on to -320 reports
  // nothing more, since the bit is still in edges_. Leaving the end clears it. edges_ is stored
  // before the events fire, so a listener that moves the view again is compared with the new
  // state.
  int reached = edges & ~edges_;
  edges_ = edges;
  if (reached & top) fire(ScrollEvent::scrolledToTop);
  if (reached & bottom) fire(ScrollEvent::scrolledToBottom);
  if (reached & left) fire(ScrollEvent::scrolledToLeft);
  if (reached & right) fire(ScrollEvent::scrolledToRight);
}

void ScrollView::jumpToTop() { setInnerContainerPosition({motion_.position().x, motion_.lo().y}); }
void ScrollView::jumpToBottom() { setInnerContainerPosition({motion_.position().x, motion_.hi().y}); }
void ScrollView::jumpToLeft() { setInnerContainerPosition({motion_.hi().x, motion_.position().y}); }
void ScrollView::jumpToRight() { setInnerContainerPosition({motion_.lo().x, motion_.position().y}); }

void ScrollView::scrollToPosition(Vec2 p, float seconds, bool attenuated) {
  motion_.scrollTo(p, seconds, attenuated);
  // A time of zero or less lands at once; update() then has no scroll to see finishing, so the end
  // is reported below.
  wasMoving_ = motion_.moving();
  applyMotion();
  if (!wasMoving_) fire(ScrollEvent::autoscrollEnded);
}

void ScrollView::scrollToTop(float s, bool a) { scrollToPosition({motion_.position().x, motion_.lo().y}, s, a); }
void ScrollView::scrollToBottom(float s, bool a) { scrollToPosition({motion_.position().x, motion_.hi().y}, s, a); }
void ScrollView::scrollToLeft(float s, bool a) { scrollToPosition({motion_.hi().x, motion_.position().y}, s, a); }
void ScrollView::scrollToRight(float s, bool a) { scrollToPosition({motion_.lo().x, motion_.position().y}, s, a); }

float ScrollView::scrolledPercentVertical() const {
  float range = motion_.hi().y - motion_.lo().y;
  if (range <= 0) return 0;
  // lo.y shows the top, so 0 means top and 100 bottom: with limits of -300 and 0, y = -75 gives
  // 225 / 300, or 75. Pulled past an end, the result leaves the range 0 to 100.
  return (inner_->position().y - motion_.lo().y) / range * 100.f;
}

float ScrollView::scrolledPercentHorizontal() const {
  float range = motion_.hi().x - motion_.lo().x;
  if (range <= 0) return 0;
  // Reversed against the vertical case because the left end is hi.x: the same -75 gives 25.
  return (motion_.hi().x - inner_->position().x) / range * 100.f;
}

bool ScrollView::isScrolling() const { return dragging_ || motion_.moving(); }

void ScrollView::update(float dt) {
  bool moved = motion_.step(dt);
  if (moved) applyMotion();
  // wasMoving_ turns the end of a scroll into a single event; press() clears it, so a scroll
  // stopped by a finger does not report an end.
  if (wasMoving_ && !motion_.moving()) {
    wasMoving_ = false;
    fire(ScrollEvent::autoscrollEnded);
  }
}

// --- touches -------------------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch& touch) {
  // pressed_ already set: a widget inside took this touch first and passes it up, or a second
  // finger landed; one finger drives the view.
  if (pressed_ || !acceptsTouches() || !hitTest(touch.location())) return false;
  press(touch);
  return true;
}

void ScrollView::onTouchMoved(Touch& touch) { move(touch, nullptr); }
void ScrollView::onTouchEnded(Touch&) { release(); }
void ScrollView::onTouchCancelled(Touch&) { release(); }

// Lets a touch that began on a child widget drag the view too. True comes back only for the move
// that starts the drag.
bool ScrollView::interceptTouch(TouchPhase phase, Widget* child, Touch& touch) {
  if (!acceptsTouches()) return false;
  switch (phase) {
    case TouchPhase::began: press(touch); return false;
    case TouchPhase::moved: return move(touch, child);
    case TouchPhase::ended:
    case TouchPhase::cancelled: release(); return false;
  }
  return false;
}

void ScrollView::press(Touch& touch) {
  pressed_ = true;
  dragging_ = false;
  pressPoint_ = lastPoint_ = localPoint(touch);
  // A finger on a moving list stops it where it is.
  if (motion_.moving()) {
    motion_.stop();
    wasMoving_ = false;
  }
}

bool ScrollView::move(Touch& touch, Widget* child) {
  if (!pressed_) return false;
  Vec2 p = localPoint(touch);
  bool started = false;
  if (!dragging_) {
    Vec2 d = p - pressPoint_;
    float along = direction_ == ScrollDirection::vertical     ? std::fabs(d.y)
                  : direction_ == ScrollDirection::horizontal ? std::fabs(d.x)
                                                              : d.length();
    // Only movement along the scroll axis counts: in a vertical view with a threshold of 10, a
    // finger moved by (30, 6) starts nothing.
    if (along < threshold_) return false;
    dragging_ = true;
    started = true;
    motion_.beginDrag();
    lastPoint_ = pressPoint_;  // the content follows the finger from where it landed
    if (child) child->cancelTouch();
  }
  motion_.dragBy(p - lastPoint_);
  lastPoint_ = p;
  applyMotion();
  return started;
}

void ScrollView::release() {
  if (!pressed_) return;
  pressed_ = false;
  if (!dragging_) return;
  dragging_ = false;
  bool past = motion_.outOfBounds();
  releaseDrag();
  if (motion_.moving()) {
    wasMoving_ = true;
    if (past) {
      // endDrag() starts the spring-back without moving the container yet, so the position is
      // still past the end and tells which one to report.
      Vec2 now = motion_.position(), lo = motion_.lo(), hi = motion_.hi();
      if (now.y < lo.y) fire(ScrollEvent::bounceTop);
      if (now.y > hi.y) fire(ScrollEvent::bounceBottom);
      if (now.x > hi.x) fire(ScrollEvent::bounceLeft);
      if (now.x < lo.x) fire(ScrollEvent::bounceRight);
    }
  }
}

void ScrollView::releaseDrag() { motion_.endDrag(); }

// --- drawing -------------------------------------------------------------------------------------

bool ScrollView::clipRect(Rect& world) const {
  // hitTest() asks this of the widgets above it, so children scrolled out of the view take no
  // touches while clipping is on.
  if (!clipping_) return false;
  Size s = contentSize();
  world = nodeToWorldTransform().applyRect(Rect(0, 0, s.width, s.height));
  return true;
}

void ScrollView::visit(DrawContext& dc) {
  if (!isVisible()) return;
  // The transform the draw pass gives this node, as Node::visit computes it.
  Affine world = dc.transform() * localTransform();
  uint8_t shown = uint8_t(unsigned(opacity()) * dc.opacity() / 255u);
  Size s = contentSize();
  if (clipping_) dc.pushClip(world.applyRect(Rect(0, 0, s.width, s.height)));
  Node::visit(dc);
  // After the children so that it lies over them, and before popClip() so that it is clipped with
  // them.
  if (scrollBar_) drawScrollBar(dc, world, shown);
  if (clipping_) dc.popClip();
}

void ScrollView::drawScrollBar(DrawContext& dc, const Affine& world, uint8_t shown) {
  Size view = contentSize(), in = inner_->contentSize();
  uint8_t alpha = uint8_t(unsigned(shown) * kScrollBarOpacity / 255u);
  auto bar = [&](Rect local) {
    Vec2 c[4] = {world.apply({local.minX(), local.minY()}), world.apply({local.maxX(), local.minY()}),
                 world.apply({local.maxX(), local.maxY()}), world.apply({local.minX(), local.maxY()})};
    dc.quad(nullptr, c, UvRect{}, Color4B{40, 40, 40, alpha}, BlendMode::alpha);
  };
  if (direction_ != ScrollDirection::horizontal && in.height > view.height) {
    // 200 of 500 visible gives a bar 80 long with 120 of travel: y = 120 at the top, 0 at the
    // bottom. The clamp keeps the bar in the view while the content is pulled past an end.
    float len = view.height * view.height / in.height;
    float f = std::clamp(scrolledPercentVertical() / 100.f, 0.f, 1.f);
    float y = (view.height - len) * (1.f - f);
    bar(Rect(view.width - kScrollBarWidth - 2, y, kScrollBarWidth, len));
  }
  if (direction_ != ScrollDirection::vertical && in.width > view.width) {
    float len = view.width * view.width / in.width;
    float f = std::clamp(scrolledPercentHorizontal() / 100.f, 0.f, 1.f);
    bar(Rect((view.width - len) * f, 2, len, kScrollBarWidth));
  }
}

}  // namespace hop
