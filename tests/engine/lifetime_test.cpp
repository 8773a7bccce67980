// Nodes removed in the middle of their own work: action call-backs, timers, touch handlers. Run
// under AddressSanitizer to show that nothing touches a deleted node.
#include "core_fixture.h"
#include "hop/events.h"
#include "hop/input.h"
#include "hop/node_pool.h"

#include <stdexcept>
#include <string>

using namespace hop;

namespace {

// Keeps a count of its live instances in an int the test owns, so a test can tell in which frame
// the engine deletes a node. The int has to outlive the nodes, because the destructor still writes
// to it.
struct Tracked : Node {
  explicit Tracked(int* alive) : alive_(alive) { ++*alive_; }
  ~Tracked() override { --*alive_; }
  int* alive_;
};

class Lifetime : public hoptest::EngineFixture {
 protected:
  // With a null parent the node stays an orphan, which the engine deletes at the end of the frame
  // unless someone retains or adopts it.
  Tracked* tracked(Node* parent) {
    auto* n = make<Tracked>(&alive);
    if (parent) parent->addChild(n);
    return n;
  }
  int alive = 0;
};

TEST_F(Lifetime, RemovedInItsOwnActionCallBack) {
  Tracked* n = tracked(layer);
  Tracked* child = tracked(n);
  // The child's endless action would keep the action list non-empty for good if removing the
  // parent did not also end the work of its descendants.
  child->run(act::forever(act::moveBy(1, {10, 0})));
  int after = 0;
  n->run(act::seq(act::delay(0.1f), act::call([&] {
                    n->removeFromParent();
                    // Removal ends the node's actions at once, even the sequence this call-back
                    // runs in, while the node itself lives on until the frame ends.
                    EXPECT_EQ(n->numberOfRunningActions(), 0);
                    EXPECT_FLOAT_EQ(n->positionX(), 0);  // still readable this frame
                  }),
                  act::call([&] { ++after; }), act::moveBy(1, {5, 0})));
  // A second, separate action that falls due at 0.5 s, well inside the 1 s advance, so it would
  // raise the count if only the running sequence were dropped.
  n->run(act::seq(act::delay(0.5f), act::call([&] { ++after; })));
  engine.advance(1);
  EXPECT_EQ(after, 0);  // nothing of the removed node ran after its removal
  EXPECT_EQ(alive, 0);  // deleted (with its child) at the end of that frame
  EXPECT_EQ(engine.actions().size(), 0u);
}

TEST_F(Lifetime, RemoveSelfEndsTheSequence) {
  Tracked* n = tracked(layer);
  int after = 0;
  n->run(act::seq(act::moveBy(0.1f, {1, 0}), act::removeSelf(), act::call([&] { ++after; })));
  engine.advance(0.5);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(layer->children().empty());
}

TEST_F(Lifetime, RemovedInItsOwnTimerOrByAnother) {
  Tracked* a = tracked(layer);
  Tracked* b = tracked(layer);
  int aCalls = 0, bCalls = 0;
  a->schedule([&] {
    ++aCalls;
    a->removeFromParent();
    b->removeFromParent();
  }, 0.1f, "a");
  a->schedule([&] { ++aCalls; }, 0.1f, "a2");
  b->schedule([&] { ++bCalls; }, 0.1f, "b");
  b->run(act::moveBy(1, {1, 1}));
  // One single step of 0.5 s, so all the owed ticks are handled in one pass. The first tick of "a"
  // removes both nodes, and its other four ticks, those of "a2" and those of "b" must then be
  // dropped.
  engine.director().step(0.5f);  // five ticks owed to each
  EXPECT_EQ(aCalls, 1);
  EXPECT_EQ(bCalls, 0);
  EXPECT_EQ(alive, 0);
  engine.director().step(0.5f);
  EXPECT_EQ(engine.scheduler().size(), 0u);
}

// The handler claims the touch although its node is already removed. The claim must go with the
// listener, so the end of the touch reaches nobody.
TEST_F(Lifetime, RemovedInItsTouchHandler) {
  Tracked* n = tracked(layer);
  int ended = 0;
  TouchListener l;
  l.swallow = true;
  l.onBegan = [&](Touch&) {
    n->removeFromParent();
    n->run(act::moveBy(1, {1, 0}));  // work given to a removed node is dropped with it
    n->schedule([] {}, 0, "late");
    return true;
  };
  l.onEnded = [&](Touch&) { ++ended; };
  engine.events().addListener(l, n);
  engine.input().touchBegan({1, 1});
  engine.input().touchEnded({1, 1});
  EXPECT_EQ(ended, 0);
  engine.stepFrames(2);
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(engine.actions().size(), 0u);
  EXPECT_EQ(engine.scheduler().size(), 0u);
}

TEST_F(Lifetime, OrphansDieAtTheEndOfTheFrameUnlessKeptOrAdopted) {
  Tracked* loose = tracked(nullptr);
  // A running action does not keep an orphan alive.
  loose->run(act::forever(act::rotateBy(1, 90)));
  Tracked* kept = tracked(nullptr);
  kept->retain();
  Tracked* moved = tracked(layer);
  moved->removeFromParent();
  layer->addChild(moved, 3);  // re-added in the same frame: lives on
  engine.stepFrames(1);
  // The two left are the retained node and the re-added one.
  EXPECT_EQ(alive, 2);
  // Giving up the reference leaves the node without parent or owner, so the next frame's end
  // deletes it.
  kept->release();
  engine.stepFrames(1);
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(moved->parent(), layer);
}

// The call-back replaces the scene that its own sequence, node and timer belong to. All of them
// must go, and the endless action must not fire again on a deleted node.
TEST_F(Lifetime, ReplacingTheSceneFromInsideItsOwnCallBack) {
  Tracked* n = tracked(layer);
  n->run(act::forever(act::seq(act::delay(0.1f), act::call([&] {
    engine.director().replaceScene(Scene::create());
  }))));
  n->schedule([] {}, 0.05f, "t");
  engine.advance(0.5);
  EXPECT_EQ(alive, 0);
  EXPECT_NE(engine.director().runningScene(), scene);
}

TEST(LifetimeTeardown, AnEngineWithWorkInFlightShutsDownCleanly) {
  // Declared outside the engine's block, since the nodes count themselves down while the engine is
  // destroyed.
  int alive = 0;
  {
    Engine e;
    Scene* s = Scene::create();
    e.director().runWithScene(s);
    for (int i = 0; i < 50; ++i) {
      auto* n = make<Tracked>(&alive);
      s->addChild(n);
      n->run(act::forever(act::moveBy(1, {1, 0})));
      n->schedule([] {}, 0.1f, "t");
      e.events().addListener(TouchListener{}, n);
    }
    e.director().pushScene(Scene::create(), 1);
    make<Tracked>(&alive);  // an orphan too
    e.stepFrames(3);
  }
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(engine(), nullptr);
}

TEST(LifetimeTeardown, ASecondEngineWhileOneLivesIsRefusedAndTheFirstRunsOn) {
  int alive = 0;
  {
    Engine first;
    Scene* s = Scene::create();
    first.director().runWithScene(s);
    auto* n = make<Tracked>(&alive);
    s->addChild(n);
    n->run(act::forever(act::moveBy(1, {1, 0})));
    try {
      Engine second;
      // Reached only if the second constructor does not throw.
      ADD_FAILURE() << "a second engine was made while the first lives";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find("another engine is still alive"), std::string::npos) << e.what();
    }
    // The refused constructor must leave the global pointer on the first engine, whose actions go
    // on moving the node.
    EXPECT_EQ(engine(), &first);
    first.stepFrames(3);
    EXPECT_EQ(alive, 1);
    EXPECT_GT(n->positionX(), 0);
  }
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(engine(), nullptr);
  Engine next;  // once the first is gone a new one is fine
  EXPECT_EQ(engine(), &next);
}

}  // namespace
