// Timers: order, catch-up after long frames, once-after-0, unscheduling inside a call, pausing,
// and the (node, key) lookup against a plain list after many schedules, stops and purges.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "hop/scheduler.h"

using namespace hop;

namespace {

class Timers : public hoptest::EngineFixture {
 protected:
  Node* add() {
    Node* n = Node::create();
    layer->addChild(n);
    return n;
  }
  void step(float dt) { engine.director().step(dt); }
  std::vector<std::string> log;
};

TEST_F(Timers, RunInTheOrderScheduledAndCatchUpAfterLongFrames) {
  Node* a = add();
  Node* b = add();
  b->schedule([&] { log.push_back("b"); }, 0.1f, "tick");
  a->schedule([&] { log.push_back("a"); }, 0.25f, "tick");
  b->schedule([&] { log.push_back("b2"); }, 0, "every");
  step(0.35f);  // b three times, a once, b2 once
  EXPECT_EQ(log, (std::vector<std::string>{"b", "b", "b", "a", "b2"}));
  log.clear();
  step(0.05f);  // 0.40: b's fourth tick
  step(0.1f);   // 0.50: b's fifth and a's second
  EXPECT_EQ(log, (std::vector<std::string>{"b", "b2", "b", "a", "b2"}));
  EXPECT_TRUE(a->isScheduled("tick"));
  a->unschedule("tick");
  EXPECT_FALSE(a->isScheduled("tick"));
  EXPECT_TRUE(b->isScheduled("tick"));
}

TEST_F(Timers, OnceAfterZeroFiresOnTheNextFrame) {
  Node* n = add();
  int outer = 0, inner = 0;
  n->scheduleOnce([&] {
    ++outer;
    n->scheduleOnce([&] { ++inner; }, 0, "inner");
  }, 0, "outer");
  engine.stepFrames(1);
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(inner, 0);  // scheduled during the frame: waits for the next one
  engine.stepFrames(1);
  EXPECT_EQ(inner, 1);
  engine.stepFrames(5);
  EXPECT_EQ(outer, 1);
  EXPECT_FALSE(n->isScheduled("outer"));
  n->scheduleOnce([&] { ++outer; }, 0.5f, "later");
  engine.stepFrames(29);
  EXPECT_EQ(outer, 1);
  engine.stepFrames(1);  // 30 frames of 1/60 s
  EXPECT_EQ(outer, 2);
}

TEST_F(Timers, ATimerMayUnscheduleItselfAndOthersInsideItsCall) {
  Node* a = add();
  Node* b = add();
  int self = 0, victim = 0, all = 0;
  a->schedule([&] {
    ++self;
    a->unschedule("self");
    b->unschedule("victim");
  }, 0.1f, "self");
  b->schedule([&] { ++victim; }, 0.1f, "victim");
  b->schedule([&] {
    ++all;
    b->unscheduleAllCallbacks();
  }, 0.1f, "all");
  b->schedule([&] { ++victim; }, 0.1f, "after");
  step(1.0f);  // ten ticks owed to each, but each stops at its first call
  EXPECT_EQ(self, 1);
  EXPECT_EQ(victim, 0);
  EXPECT_EQ(all, 1);
  step(1.0f);
  EXPECT_EQ(self + victim + all, 2);
  EXPECT_EQ(engine.scheduler().size(), 0u);
}

TEST_F(Timers, ReschedulingAKeyChangesItInPlace) {
  Node* n = add();
  int calls = 0;
  n->schedule([&] {
    ++calls;
    n->schedule([&] { calls += 100; }, 0.5f, "k");  // replaced while it runs
  }, 0.1f, "k");
  step(0.1f);
  EXPECT_EQ(calls, 1);
  step(0.4f);
  EXPECT_EQ(calls, 1);
  step(0.1f);
  EXPECT_EQ(calls, 101);
}

TEST_F(Timers, PausedNodesStandStillAndGoOnWhereTheyStopped) {
  Node* n = add();
  int calls = 0;
  n->schedule([&] { ++calls; }, 1.0f, "k");
  step(0.75f);
  scene->setPaused(true);
  step(5);
  EXPECT_EQ(calls, 0);
  scene->setPaused(false);
  step(0.25f);
  EXPECT_EQ(calls, 1);
}

struct Probe : Node {
  std::vector<float>* seen = nullptr;
  void update(float dt) override { seen->push_back(positionX() + dt); }
};

TEST_F(Timers, FrameUpdatesRunAfterTheActions) {
  std::vector<float> seen;
  auto* p = make<Probe>();
  p->seen = &seen;
  layer->addChild(p);
  p->enableFrameUpdate();
  p->run(act::moveBy(1, {100, 0}));
  step(0.5f);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0], 50.5f);
  p->disableFrameUpdate();
  step(0.5f);
  EXPECT_EQ(seen.size(), 1u);
}

// A node paused, resumed or stopped by an earlier timer's call is seen as such by its own timers
// later in the same frame, whether they run every frame or on an interval of one frame.
TEST_F(Timers, ANodeChangedByAnEarlierCallIsSeenLaterInTheSameFrame) {
  for (const float interval : {0.0f, 1.0f / 60}) {
    SCOPED_TRACE(interval);
    Node* a = add();
    Node* b = add();
    Node* c = add();
    int frame = 0;
    log.clear();
    a->schedule([&] {
      log.push_back("a");
      if (frame == 1) {
        b->setPaused(true);
        c->unscheduleAllCallbacks();
      }
      if (frame == 2) b->setPaused(false);
    }, interval, "a");
    b->schedule([&] { log.push_back("b"); }, interval, "b");
    c->schedule([&] { log.push_back("c"); }, interval, "c");
    engine.stepFrames(1);  // the frame they were scheduled in
    log.clear();
    frame = 1;
    engine.stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    log.clear();
    frame = 2;
    engine.stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(c->isScheduled("c"));
    EXPECT_TRUE(b->isScheduled("b"));
    a->unscheduleAllCallbacks();
    b->unscheduleAllCallbacks();
  }
}

// A timer whose calls schedule a hundred more timers (moving the timers' storage under it) still
// makes each of its catch-up calls with its own interval; the new ones wait for the next frame.
TEST_F(Timers, ATimerSchedulingManyMoreKeepsItsCatchUpAndTheirsStartNextFrame) {
  Node* n = add();
  std::vector<float> seen;
  int fresh = 0, made = 0;
  n->schedule([&](float dt) {
    seen.push_back(dt);
    for (int k = 0; k < 100; ++k) {
      Node* m = add();
      m->schedule([&] { ++fresh; }, 0.1f, "t" + std::to_string(made++));
    }
  }, 0.1f, "grow");
  step(0.35f);
  EXPECT_EQ(seen, (std::vector<float>{0.1f, 0.1f, 0.1f}));
  EXPECT_EQ(fresh, 0);
  step(0.1f);
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(fresh, 300);
}

// Timers that run a number of times, on an interval or every frame, stop after their count even
// inside one long frame, and a repeating timer given a count while it runs keeps to it (the call
// that gave it is the first of them).
TEST_F(Timers, CountedTimersStopAfterTheirCount) {
  struct Case {
    float interval;
    int repeat;
    float frame;  // one long frame
    int calls;
  };
  for (const Case& c : {Case{0.1f, 2, 1.0f, 3}, Case{0.1f, 0, 1.0f, 1}, Case{0, 2, 1.0f, 1},
                        Case{0.1f, 5, 0.35f, 3}}) {
    SCOPED_TRACE(c.interval);
    SCOPED_TRACE(c.repeat);
    Node* n = add();
    int calls = 0;
    engine.scheduler().schedule(n, "k", [&](float) { ++calls; }, c.interval, c.repeat);
    engine.stepFrames(1);  // the frame it was scheduled in
    calls = 0;
    step(c.frame);
    EXPECT_EQ(calls, c.calls);
    n->unscheduleAllCallbacks();
  }
  Node* n = add();
  int calls = 0;
  engine.scheduler().schedule(n, "k", [&](float) {
    if (++calls == 1) engine.scheduler().schedule(n, "k", [&](float) { ++calls; }, 0.1f, 1);
  }, 0.1f);
  engine.stepFrames(1);
  step(1.0f);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(n->isScheduled("k"));
}

// Schedules, reschedules, stops and frames in a seeded random order, checked after every frame
// against a plain list of (node, key, function) in the order scheduled.
TEST_F(Timers, KeyedLookupMatchesAPlainListThroughManySchedulesAndStops) {
  constexpr int kNodes = 6, kKeys = 5;
  std::vector<Node*> nodes;
  for (int i = 0; i < kNodes; ++i) nodes.push_back(add());
  struct Entry {
    int node, key, label;
    bool live;
  };
  std::vector<Entry> model;
  std::vector<int> fired;
  std::mt19937 rng(19);
  int nextLabel = 0;
  auto liveEntry = [&](int n, int k) -> Entry* {
    for (Entry& e : model)
      if (e.live && e.node == n && e.key == k) return &e;
    return nullptr;
  };
  for (int op = 0; op < 3000; ++op) {
    const int n = static_cast<int>(rng() % kNodes);
    const int k = static_cast<int>(rng() % kKeys);
    const std::string key = "k" + std::to_string(k);
    switch (rng() % 10) {
      case 0: case 1: case 2: case 3: {  // schedule, or give a scheduled key a new function
        const int label = nextLabel++;
        nodes[n]->schedule([&fired, label] { fired.push_back(label); }, 0, key);
        if (Entry* e = liveEntry(n, k))
          e->label = label;
        else
          model.push_back({n, k, label, true});
        break;
      }
      case 4: case 5:
        nodes[n]->unschedule(key);
        if (Entry* e = liveEntry(n, k)) e->live = false;
        break;
      case 6:
        nodes[n]->unscheduleAllCallbacks();
        for (Entry& e : model)
          if (e.node == n) e.live = false;
        break;
      default: {  // a frame: every live timer once, in the order scheduled
        fired.clear();
        engine.stepFrames(1);
        std::vector<int> expected;
        for (const Entry& e : model)
          if (e.live) expected.push_back(e.label);
        ASSERT_EQ(fired, expected) << "after operation " << op;
        std::erase_if(model, [](const Entry& e) { return !e.live; });
        break;
      }
    }
    for (int i = 0; i < kNodes; ++i)
      for (int j = 0; j < kKeys; ++j)
        ASSERT_EQ(nodes[i]->isScheduled("k" + std::to_string(j)), liveEntry(i, j) != nullptr)
            << "node " << i << " key " << j << " after operation " << op;
  }
  EXPECT_EQ(engine.scheduler().size(), static_cast<std::size_t>(std::count_if(
                                           model.begin(), model.end(), [](const Entry& e) { return e.live; })));
}

}  // namespace
