/*
 * Lays pages side by side in a horizontal scroll view and lets the container settle on whole
 * pages. Page i starts at i times the view width, so showing it means moving the container to
 * minus that value. A released drag picks a target page and goes through scrollToPage(), which
 * sets settling_; the page listener is called once that motion has ended.
 */
#include "hop/page_view.h"

#include <algorithm>
#include <cmath>

namespace hop {

namespace {
constexpr float kSnapSeconds = 0.3f;
constexpr float kSwipeSpeed = 300.f;     // points per second that turn a page
constexpr float kSwipeFraction = 0.15f;  // of the page width that turns a page
}  // namespace

// Pages are swiped whole and show no scroll bar.
PageView::PageView() {
  setDirection(ScrollDirection::horizontal);
  setScrollBarEnabled(false);
}

PageView* PageView::create() { return make<PageView>(); }

void PageView::setContentSize(Size s) {
  ScrollView::setContentSize(s);
  layoutPages();
}

int PageView::clampIndex(int i) const {
  return pages_.empty() ? 0 : std::clamp(i, 0, int(pages_.size()) - 1);
}

void PageView::layoutPages() {
  Size view = contentSize();
  // At least one page wide even without pages. This call also jumps back to the left end, so the
  // current page is restored below.
  setInnerContainerSize(Size(view.width * float(std::max<size_t>(pages_.size(), 1)), view.height));
  for (size_t i = 0; i < pages_.size(); ++i) {
    Node* p = pages_[i];
    Size s = p->contentSize();
    Vec2 a = p->isIgnoreAnchorPointForPosition() ? Vec2{0, 0} : p->anchorPoint();
    // Puts the page's lower-left corner at the start of its slot: page 2 of a 320 wide view,
    // itself 320 wide and unscaled with anchor 0.5, goes to x = 640 + 160 = 800.
    p->setPosition(float(i) * view.width + a.x * s.width * p->scaleX(), a.y * s.height * p->scaleY());
  }
  current_ = clampIndex(current_);
  motion().jumpTo({-float(current_) * view.width, motion().position().y});
  applyMotion();
}

void PageView::insertPage(Node* page, int index) {
  if (!page) return;
  index = std::clamp(index, 0, int(pages_.size()));
  pages_.insert(pages_.begin() + index, page);
  ScrollView::addChild(page);
  layoutPages();
}

void PageView::removeAllPages() {
  ScrollView::removeAllChildren();
  pages_.clear();
  current_ = 0;
  layoutPages();
}

void PageView::scrollToPage(int index, float seconds) {
  current_ = clampIndex(index);
  settling_ = true;
  scrollToPosition({-float(current_) * pageWidth(), motion().position().y}, seconds, true);
  // With no time to scroll the motion is already over, so the listener is told here and not by
  // update().
  if (!motion().moving()) {
    settling_ = false;
    if (pageListener_) pageListener_(this);
  }
}

void PageView::setCurrentPageIndex(int index) {
  current_ = clampIndex(index);
  settling_ = false;
  setInnerContainerPosition({-float(current_) * pageWidth(), motion().position().y});
}

void PageView::releaseDrag() {
  float w = pageWidth();
  if (pages_.empty() || w <= 0) {
    ScrollView::releaseDrag();
    return;
  }
  float offset = -motion().position().x / w;  // pages scrolled, fractional
  int target = clampIndex(int(std::lround(offset)));
  float moved = offset - float(current_);
  float speed = -motion().releaseVelocity().x;  // > 0 towards the later pages
  // A quick or long enough swipe turns one page even when the nearest page is still this one.
  if (target == current_) {
    // At 320 a page, x = -400 gives offset 1.25; from page 1 the nearest is still 1, but moved is
    // 0.25, so page 2 is chosen.
    if (moved > kSwipeFraction || speed > kSwipeSpeed) target = clampIndex(current_ + 1);
    else if (moved < -kSwipeFraction || speed < -kSwipeSpeed) target = clampIndex(current_ - 1);
  }
  motion().stop();
  scrollToPage(target, kSnapSeconds);
}

void PageView::update(float dt) {
  ScrollView::update(dt);
  if (settling_ && !motion().moving() && !motion().dragging()) {
    settling_ = false;
    if (pageListener_) pageListener_(this);
  }
}

}  // namespace hop
