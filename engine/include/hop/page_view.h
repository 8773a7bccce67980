#pragma once
// Horizontal pages of the view's size, side by side in a scroll view. A drag swipes them; on
// release the view settles on the nearest page, or on the next one in the swipe's direction when
// the swipe was quick or long enough. A page view shows no scroll bar unless it is turned on.
#include <functional>
#include <vector>

#include "hop/scroll_view.h"

namespace hop {

class PageView : public ScrollView {
 public:
  using PageCallback = std::function<void(PageView*)>;

  PageView();
  static PageView* create();
  const char* typeName() const override { return "PageView"; }

  void setContentSize(Size s) override;

  // Puts `page` at `index` (clamped to 0..pages) and moves the later pages one to the right. The
  // page's box is placed at its slot whatever its anchor.
  void insertPage(Node* page, int index);
  void addPage(Node* page) { insertPage(page, int(pages_.size())); }
  void removeAllPages();
  const std::vector<Node*>& pages() const { return pages_; }

  // Scrolls to the page over `seconds` (attenuated); it becomes the current page at once.
  void scrollToPage(int index, float seconds = 0.3f);
  // Shows the page at once.
  void setCurrentPageIndex(int index);
  // The page last chosen: by the calls above or by a swipe. 0 when there are no pages.
  int currentPageIndex() const { return current_; }

  // Called when a swipe or scrollToPage settles on a page.
  void addPageEventListener(PageCallback fn) { pageListener_ = std::move(fn); }

  void update(float dt) override;

 protected:
  void releaseDrag() override;

 private:
  void layoutPages();
  int clampIndex(int i) const;
  float pageWidth() const { return contentSize().width; }

  std::vector<Node*> pages_;
  int current_ = 0;
  bool settling_ = false;
  PageCallback pageListener_;
};

}  // namespace hop
