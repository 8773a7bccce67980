// Buttons, scroll views and page views driven by touches through the engine's input entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "png_header.h"
#include "hop/director.h"
#include "hop/draw_context.h"
#include "hop/backend.h"
#include "hop/engine.h"
#include "hop/input.h"
#include "hop/page_view.h"
#include "hop/scene.h"
#include "hop/scroll_view.h"
#include "hop/sprite.h"
#include "hop/ui_button.h"

namespace fs = std::filesystem;
using namespace hop;
using hoptest::writePngHeader;

namespace {

// Counts what is drawn instead of drawing it. A quad is two triangles, six indices, hence n / 6: a
// batch of 12 indices adds 2. depth is back at 0 only if each pushClip was matched by a popClip.
struct ClipRecorder final : Renderer {
  std::vector<Rect> clips;
  int quads = 0, depth = 0;
  void beginFrame(Color4B) override {}
  void endFrame() override {}
  void drawTriangles(const Texture*, const Vertex*, int, const uint16_t*, int n, BlendMode) override {
    quads += n / 6;
  }
  void pushClip(const Rect& r) override { clips.push_back(r); ++depth; }
  void popClip() override { --depth; }
};

// Gives each test an engine with a running empty scene and its own temporary asset directory
// holding two small pictures. Their sizes matter: the 100 x 50 of btn.png is the button's hit box
// in the tests below.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("hop_ui_" + std::to_string(::getpid()));
    fs::create_directories(root);
    writePngHeader(root / "btn.png", 100, 50);
    writePngHeader(root / "child.png", 20, 20);
    EngineConfig cfg;
    cfg.assetsDir = root.string();
    engine = std::make_unique<Engine>(std::move(cfg));
    scene = Scene::create();
    engine->director().runWithScene(scene);
    // One frame passes before the test body starts, so the scene has been through a step when the
    // first touch arrives.
    engine->stepFrames(1);
  }
  void TearDown() override {
    // The engine goes first, while the asset directory it was set up with still exists.
    engine.reset();
    fs::remove_all(root);
  }

  // Press and lift each get a frame of their own, so a tap lasts two frames.
  void tap(Vec2 p) {
    engine->input().touchBegan(p);
    engine->stepFrames(1);
    engine->input().touchEnded(p);
    engine->stepFrames(1);
  }
  // Touches down at `from`, moves in `steps` frames to `to`; lifts unless `hold`.
  void drag(Vec2 from, Vec2 to, int steps = 10, bool hold = false) {
    engine->input().touchBegan(from);
    engine->stepFrames(1);
    for (int i = 1; i <= steps; ++i) {
      // Step i lies i / steps of the way: from x 200 to 400 in 3 steps gives 266.7, 333.3 and 400.
      // The last step lands exactly on `to`.
      engine->input().touchMoved(from + (to - from) * (float(i) / float(steps)));
      engine->stepFrames(1);
    }
    // No frame runs after the lift, so the caller steps the engine to see what follows. With
    // `hold` the caller must also send the touchEnded.
    if (!hold) engine->input().touchEnded(to);
  }

  // A vertical list: view 300 x 400 at the origin, inner 300 x 1200, top shown.
  ScrollView* makeList(bool bounce) {
    auto* sv = ScrollView::create();
    sv->setAnchorPoint({0, 0});
    sv->setContentSize({300, 400});
    // The inner container's y runs from 400 - 1200 = -800 with the top shown (0 percent) to 0 with
    // the bottom shown (100 percent). The tests below count on these numbers.
    sv->setInnerContainerSize({300, 1200});
    sv->setBounceEnabled(bounce);
    scene->addChild(sv);
    return sv;
  }

  // The listener keeps the bare `log` pointer, so the vector must live as long as the button can
  // still get touches.
  Button* makeButton(Node* parent, Vec2 at, std::vector<TouchEventType>* log) {
    auto* b = Button::create("btn.png");
    b->setPosition(at);
    b->addTouchEventListener([log](Button*, TouchEventType t) { log->push_back(t); });
    parent->addChild(b);
    return b;
  }

  fs::path root;
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
};

using T = TouchEventType;

TEST_F(UiTest, ButtonEndsOnlyWhenReleasedInsideAndNothingWhileDisabled) {
  std::vector<T> log;
  Button* b = makeButton(scene, {200, 200}, &log);  // box 150..250 x 175..225
  EXPECT_EQ(b->contentSize(), Size(100, 50));

  tap({200, 200});
  EXPECT_EQ(log, (std::vector<T>{T::began, T::ended}));

  log.clear();
  // The first move already lands at x 266.7, past the box edge at 250.
  drag({200, 200}, {400, 200}, 3);  // slides off before lifting
  engine->stepFrames(1);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), T::began);
  EXPECT_EQ(log.back(), T::canceled);
  EXPECT_EQ(std::count(log.begin(), log.end(), T::ended), 0);
  EXPECT_FALSE(b->isHighlighted());

  log.clear();
  tap({100, 100});  // outside
  EXPECT_TRUE(log.empty());

  // Each case must undo its own change, since the next one uses the same button; the tap after
  // `on` checks that touches work again.
  struct Case {
    const char* name;
    std::function<void()> off, on;
  } cases[] = {
      {"disabled", [&] { b->setEnabled(false); }, [&] { b->setEnabled(true); }},
      {"hidden", [&] { b->setVisible(false); }, [&] { b->setVisible(true); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    c.off();
    tap({200, 200});
    EXPECT_TRUE(log.empty());
    c.on();
    tap({200, 200});
    EXPECT_EQ(log, (std::vector<T>{T::began, T::ended}));
  }

  // Disabled while held down: lifting it fires no ended.
  log.clear();
  // No frame is stepped between these calls, so the events must come straight from touchBegan and
  // setEnabled and not from a later update.
  engine->input().touchBegan({200, 200});
  b->setEnabled(false);
  engine->input().touchEnded({200, 200});
  EXPECT_EQ(log, (std::vector<T>{T::began, T::canceled}));
}

TEST_F(UiTest, ButtonPictureOpacityLeavesChildrenVisible) {
  std::vector<T> log;
  Button* b = makeButton(scene, {200, 200}, &log);
  b->addChild(Sprite::create("child.png"));
  // Draws the whole scene into a fresh recorder, so counts don't add up between calls. The flush
  // comes before the count is read, so that triangles still held back by the context are included.
  auto quads = [&] {
    ClipRecorder r;
    DrawContext dc(r);
    engine->director().draw(dc);
    dc.flush();
    return r.quads;
  };
  // One quad for the button's picture and one for the child.
  EXPECT_EQ(quads(), 2);
  b->setPictureOpacity(0);
  EXPECT_EQ(quads(), 1);  // only the child
  tap({200, 200});        // still a hit area
  EXPECT_EQ(log, (std::vector<T>{T::began, T::ended}));
}

TEST_F(UiTest, DragStartingOnAButtonScrollsAndCancelsIt) {
  ScrollView* sv = makeList(false);
  std::vector<T> log;
  // Inner y 1100 with the container at -800 gives 300 in the view, which is where the drags below
  // start.
  makeButton(sv, {150, 1100}, &log);  // shown at y 300 with the top in view
  EXPECT_FLOAT_EQ(sv->scrolledPercentVertical(), 0);

  // A small wobble is still a tap.
  drag({150, 300}, {153, 305}, 2);
  engine->stepFrames(1);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), T::ended);
  EXPECT_FLOAT_EQ(sv->innerContainerPosition().y, -800);

  // Dragging up by 200 scrolls the list with the finger and cancels the button.
  log.clear();
  // Held, so the position is read before any glide. It is -800 + 200 = -600: the list follows the
  // finger's full travel, and the distance needed to recognise a drag is not lost.
  drag({150, 300}, {150, 500}, 10, true);
  EXPECT_FLOAT_EQ(sv->innerContainerPosition().y, -600);
  ASSERT_FALSE(log.empty());
  // The button moved along, to 1100 - 600 = 500, and is still under the finger. The cancel
  // therefore comes from the list taking the touch over, not from the finger leaving the button.
  EXPECT_EQ(log.back(), T::canceled);
  engine->input().touchEnded({150, 500});
  engine->advance(2);
  EXPECT_EQ(std::count(log.begin(), log.end(), T::ended), 0);
  // 200 of the 800 points of range make 25 percent; the small allowance is for rounding.
  EXPECT_GE(sv->scrolledPercentVertical(), 25.f - 1e-3f);  // it may glide on, never back

  // A disabled list: neither it nor its buttons take touches.
  log.clear();
  // Also brings the button back to y 300. Without this the tap below would miss it, and the empty
  // log would prove nothing about the disabled list.
  sv->jumpToTop();
  sv->setEnabled(false);
  drag({150, 300}, {150, 500});
  tap({150, 300});
  EXPECT_TRUE(log.empty());
  EXPECT_FLOAT_EQ(sv->scrolledPercentVertical(), 0);
}

TEST_F(UiTest, ScrollViewClipsItsContentAndItsButtons) {
  ScrollView* sv = makeList(false);
  sv->setPosition(10, 20);
  std::vector<T> log;
  // Inner y 795 is -5 in the view, so the 50 high button spans -30 to 20 there and only the top 20
  // points are inside. With the view at y 20, the button covers -10 to 40 in the scene.
  makeButton(sv, {150, 795}, &log);  // straddles the lower edge of the view
  // Works out to scene y 5: within the button's box but under the view's edge at 20, so only the
  // clipping of touches can reject it. The second tap, at y 25, is past that edge.
  tap({160, 20 + 795 - 800 - 10});   // below the view, on the visible half's mirror
  EXPECT_TRUE(log.empty());
  tap({160, 20 + 795 - 800 + 10});  // on the part inside the view
  EXPECT_EQ(log, (std::vector<T>{T::began, T::ended}));

  ClipRecorder r;
  {
    DrawContext dc(r);
    engine->director().draw(dc);
    dc.flush();
  }
  ASSERT_EQ(r.clips.size(), 1u);
  // The clip is in scene coordinates, moved by the view's position, and not in the view's own.
  EXPECT_EQ(r.clips[0], Rect(10, 20, 300, 400));
  EXPECT_EQ(r.depth, 0);
}

TEST_F(UiTest, PercentagesClampWithoutBounceAndOvershootWithIt) {
  ScrollView* sv = makeList(false);
  sv->jumpToBottom();
  EXPECT_FLOAT_EQ(sv->scrolledPercentVertical(), 100);
  sv->jumpToTop();
  EXPECT_FLOAT_EQ(sv->scrolledPercentVertical(), 0);

  std::vector<float> seen;
  // Records the percentage as seen from inside the event, which lets the test compare it with the
  // value read afterwards.
  sv->addEventListener([&](ScrollView* s, ScrollEvent e) {
    if (e == ScrollEvent::scrolling) seen.push_back(s->scrolledPercentVertical());
  });
  drag({150, 350}, {150, 200}, 5);  // pulls down past the top
  EXPECT_FLOAT_EQ(sv->scrolledPercentVertical(), 0);
  EXPECT_TRUE(seen.empty());  // nothing moved

  sv->setBounceEnabled(true);
  // Held, because lifting would start the spring back before the overshoot could be read.
  drag({150, 350}, {150, 200}, 5, true);
  float pulled = sv->scrolledPercentVertical();
  EXPECT_LT(pulled, 0);
  ASSERT_FALSE(seen.empty());
  // The listener saw the same value that is read now, so the position is updated before the event
  // goes out.
  EXPECT_FLOAT_EQ(seen.back(), pulled);
  engine->input().touchEnded({150, 200});
  engine->advance(0.5);
  EXPECT_FLOAT_EQ(sv->scrolledPercentVertical(), 0);  // sprang back

  sv->jumpToBottom();
  // The bottom is already shown, so moving the finger up pushes the container above 0 and the
  // percentage past 100.
  drag({150, 50}, {150, 300}, 5, true);
  EXPECT_GT(sv->scrolledPercentVertical(), 100);
  engine->input().touchEnded({150, 300});
  engine->advance(0.5);
  EXPECT_FLOAT_EQ(sv->scrolledPercentVertical(), 100);

  // The inner container is never smaller than the view; then nothing scrolls and it reads 0.
  sv->setInnerContainerSize({100, 100});
  // Both axes are raised to the view's size, from 100 to 300 and from 100 to 400. The range is
  // then 400 - 400 = 0, which leaves nothing to divide by, so the percentage has a fixed value.
  EXPECT_EQ(sv->innerContainerSize(), Size(300, 400));
  EXPECT_FLOAT_EQ(sv->scrolledPercentVertical(), 0);

  // Horizontal lists read 0 at the left end and 100 at the right end.
  auto* h = ScrollView::create();
  h->setDirection(ScrollDirection::horizontal);
  h->setContentSize({768, 327});
  h->setInnerContainerSize({2660, 307});
  // Each axis is raised by itself: the height goes from 307 to the view's 327 while the larger
  // width stays.
  EXPECT_EQ(h->innerContainerSize(), Size(2660, 327));
  // This list is in no scene and no frame is stepped, so the jump has to take effect within the
  // call. The right end is at x 768 - 2660 = -1892.
  h->jumpToRight();
  EXPECT_FLOAT_EQ(h->scrolledPercentHorizontal(), 100);
  EXPECT_FLOAT_EQ(h->innerContainerPosition().x, 768 - 2660);
  h->jumpToLeft();
  EXPECT_FLOAT_EQ(h->scrolledPercentHorizontal(), 0);
}

TEST_F(UiTest, TimedScrollReachesItsEndOnTime) {
  for (bool attenuated : {false, true}) {
    SCOPED_TRACE(attenuated ? "attenuated" : "linear");
    ScrollView* sv = makeList(true);
    sv->jumpToBottom();
    int ended = 0;
    // The comparison adds 1 for an autoscrollEnded and 0 for other events.
    sv->addEventListener([&](ScrollView*, ScrollEvent e) { ended += e == ScrollEvent::autoscrollEnded; });
    sv->scrollToTop(2.0f, attenuated);
    engine->stepFrames(60);
    // One of the two seconds has passed, starting from 100 percent.
    float half = sv->scrolledPercentVertical();
    // Linear: half way. Attenuated: it has covered more than half and slows down.
    if (attenuated) EXPECT_LT(half, 30);
    else EXPECT_NEAR(half, 50, 1);
    // Frame 119 is one short of the end, so this catches a scroll that arrives or reports its end
    // too early.
    engine->stepFrames(59);
    EXPECT_GT(sv->scrolledPercentVertical(), 0);
    EXPECT_EQ(ended, 0);
    engine->stepFrames(1);  // 120 frames of 1/60 s: exactly 2 s
    EXPECT_FLOAT_EQ(sv->scrolledPercentVertical(), 0);
    EXPECT_EQ(ended, 1);
    // More frames after the end must not send the event again.
    engine->stepFrames(10);
    EXPECT_EQ(ended, 1);
    // The next round adds a list at the same place, and `ended`, which the listener refers to,
    // goes away with this round.
    sv->removeFromParent();
  }
}

TEST_F(UiTest, PageViewPagesBySwipesAndCalls) {
  auto* pv = PageView::create();
  pv->setAnchorPoint({0, 0});
  pv->setContentSize({768, 630});
  pv->setPosition(0, 50);
  std::vector<Node*> pages;
  for (int i = 0; i < 3; ++i) {
    Node* page = Node::create();
    page->setContentSize({768, 630});
    page->setTag(i);
    pages.push_back(page);
    // Page i is placed at x = i * 768, so the third starts at 1536 and the container grows to
    // 2304.
    pv->insertPage(page, i);
  }
  scene->addChild(pv);
  EXPECT_EQ(pv->innerContainerSize(), Size(3 * 768, 630));
  EXPECT_EQ(pages[2]->boundingBox().origin, Vec2(2 * 768, 0));

  pv->setCurrentPageIndex(2);
  // Read with no frame in between: this call jumps, while scrollToPage below takes its time.
  EXPECT_EQ(pv->currentPageIndex(), 2);
  EXPECT_FLOAT_EQ(pv->innerContainerPosition().x, -2 * 768);

  pv->scrollToPage(0, 2.0f);
  engine->stepFrames(60);
  EXPECT_LT(pv->innerContainerPosition().x, 0);
  engine->stepFrames(60);
  EXPECT_FLOAT_EQ(pv->innerContainerPosition().x, 0);
  EXPECT_EQ(pv->currentPageIndex(), 0);

  // A long swipe to the left turns to the next page; a short slow one snaps back.
  drag({600, 300}, {300, 300}, 20);
  engine->advance(1);
  EXPECT_EQ(pv->currentPageIndex(), 1);
  EXPECT_FLOAT_EQ(pv->innerContainerPosition().x, -768);
  drag({400, 300}, {380, 300}, 30);
  engine->advance(1);
  EXPECT_EQ(pv->currentPageIndex(), 1);
  EXPECT_FLOAT_EQ(pv->innerContainerPosition().x, -768);

  // Past the first page the bounce springs back.
  pv->setBounceEnabled(true);
  pv->setCurrentPageIndex(0);
  // Held on the first page, where moving right can only pull the container past its left end.
  drag({100, 300}, {500, 300}, 10, true);
  EXPECT_GT(pv->innerContainerPosition().x, 0);
  engine->input().touchEnded({500, 300});
  engine->advance(1);
  EXPECT_EQ(pv->currentPageIndex(), 0);
  EXPECT_FLOAT_EQ(pv->innerContainerPosition().x, 0);

  // Disabled: swipes do nothing.
  pv->setEnabled(false);
  drag({600, 300}, {100, 300}, 10);
  engine->advance(1);
  EXPECT_EQ(pv->currentPageIndex(), 0);
  pv->setEnabled(true);

  // Inserting in front moves the others along.
  Node* first = Node::create();
  first->setContentSize({768, 630});
  pv->insertPage(first, 0);
  EXPECT_EQ(pv->pages().size(), 4u);
  // The page that was first moves from x 0 to 768.
  EXPECT_EQ(pages[0]->boundingBox().origin, Vec2(768, 0));
  pv->removeAllPages();
  EXPECT_TRUE(pv->pages().empty());
  EXPECT_EQ(pv->currentPageIndex(), 0);
  // With no pages the container falls back to the size of the view.
  EXPECT_EQ(pv->innerContainerSize(), Size(768, 630));
}

TEST_F(UiTest, ButtonOnAPageTapsButASwipeOverItTurnsThePage) {
  auto* pv = PageView::create();
  pv->setAnchorPoint({0, 0});
  pv->setContentSize({768, 630});
  std::vector<T> log;
  for (int i = 0; i < 2; ++i) {
    Node* page = Node::create();
    page->setContentSize({768, 630});
    pv->insertPage(page, i);
    // Both pages carry a button at the same spot and share one log, but only the first page's
    // button is in view when the touch starts.
    Button* b = makeButton(page, {384, 295}, &log);
    b->setPressedActionEnabled(false);
  }
  scene->addChild(pv);
  tap({384, 295});
  EXPECT_EQ(log, (std::vector<T>{T::began, T::ended}));
  log.clear();
  drag({384, 295}, {84, 295}, 15);
  engine->advance(1);
  EXPECT_EQ(pv->currentPageIndex(), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), T::ended), 0);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), T::canceled);
}

}  // namespace
