// Action values at chosen times: composites, easings, jumps, per-axis scale, 3D rotation.
#include <cmath>
#include <numbers>
#include <vector>

#include "core_fixture.h"
#include "hop/actions.h"
#include "hop/director.h"
#include "hop/sprite.h"

using namespace hop;

namespace {

class Actions : public hoptest::EngineFixture {
 protected:
  Actions() {
    node = Node::create();
    layer->addChild(node);
  }
  // One director step of exactly dt (instead of the fixed 1/60 s frames).
  void step(float dt) { engine.director().step(dt); }
  Node* node = nullptr;
};

TEST_F(Actions, SequenceHandsOnLeftoverTimeAndEndsOnTime) {
  node->run(act::seq(act::delay(0.5f), act::moveBy(0.5f, {100, 0}), act::moveBy(1, {0, 100})));
  step(0.75f);  // 0.25 s into the first move
  EXPECT_FLOAT_EQ(node->positionX(), 50);
  step(0.5f);  // first move done at 1.0, then 0.25 s into the second
  EXPECT_FLOAT_EQ(node->positionX(), 100);
  EXPECT_NEAR(node->positionY(), 25, 1e-4);
  EXPECT_EQ(node->numberOfRunningActions(), 1);
  step(0.75f);
  EXPECT_EQ(node->position(), Vec2(100, 100));
  EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(Actions, InstantStepsOfASequenceRunInTheSameFrame) {
  int called = 0;
  node->run(act::seq(act::place({5, 6}), act::hide(), act::fadeTo(0, 254),
                     act::call([&] { ++called; }), act::show(), act::moveBy(1, {10, 0})));
  engine.stepFrames(1);
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->opacity(), 254);
  EXPECT_NEAR(node->positionX(), 5 + 10.0f / 60, 1e-4);
  EXPECT_FLOAT_EQ(node->positionY(), 6);
}

TEST_F(Actions, SpawnRepeatForeverAndSpeed) {
  int calls = 0;
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  for (Node* n : {a, b, c}) layer->addChild(n);
  node->run(act::spawn(act::moveBy(1, {100, 0}), act::fadeTo(0.5f, 0)));
  a->run(act::repeat(act::seq(act::moveBy(0.5f, {10, 0}), act::call([&] { ++calls; })), 3));
  b->run(act::forever(act::seq(act::scaleTo(0.5f, 2), act::scaleTo(0.5f, 1))));
  c->run(act::speed(act::moveBy(1, {100, 0}), 2));

  step(0.25f);
  EXPECT_FLOAT_EQ(node->positionX(), 25);
  EXPECT_EQ(node->opacity(), 128);  // 255 / 2 rounded
  EXPECT_FLOAT_EQ(b->scale(), 1.5f);
  EXPECT_FLOAT_EQ(c->positionX(), 50);
  step(0.25f);
  EXPECT_EQ(node->opacity(), 0);
  EXPECT_EQ(node->numberOfRunningActions(), 1);  // the move still runs
  EXPECT_EQ(c->numberOfRunningActions(), 0);
  EXPECT_FLOAT_EQ(c->positionX(), 100);
  step(0.5f);
  EXPECT_EQ(calls, 2);
  EXPECT_FLOAT_EQ(a->positionX(), 20);
  EXPECT_EQ(node->numberOfRunningActions(), 0);
  step(0.75f);  // 1.75: forever is 0.75 into its second round
  EXPECT_FLOAT_EQ(b->scale(), 1.5f);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(a->numberOfRunningActions(), 0);
  EXPECT_FLOAT_EQ(a->positionX(), 30);
  step(100.25f);  // forever keeps going through a long frame: 102.0 is the end of a round
  EXPECT_FLOAT_EQ(b->scale(), 1.0f);
  EXPECT_EQ(b->numberOfRunningActions(), 1);
}

TEST_F(Actions, ForeverOfAnInstantBodyRunsOncePerFrame) {
  int calls = 0;
  node->run(act::forever(act::call([&] { ++calls; })));
  engine.stepFrames(5);
  EXPECT_EQ(calls, 5);
  step(10);
  EXPECT_EQ(calls, 6);
}

TEST_F(Actions, BadDurationsCountAsZero) {
  node->run(act::moveTo(-1, {10, 20}));
  Node* n2 = Node::create();
  layer->addChild(n2);
  n2->run(act::seq(act::delay(std::nanf("")), act::scaleTo(std::nanf(""), 3)));
  EXPECT_EQ(act::delay(-5).duration(), 0);
  engine.stepFrames(1);
  EXPECT_EQ(node->position(), Vec2(10, 20));
  EXPECT_FLOAT_EQ(n2->scale(), 3);
  EXPECT_EQ(n2->numberOfRunningActions(), 0);
}

struct EaseCase {
  const char* name;
  Ease ease;
  float t;
  float expected;  // from the closed forms, computed by hand
};

class Easings : public Actions, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(Easings, ScaleFollowsTheEasedProgress) {
  const EaseCase& c = GetParam();
  node->setScale(1);
  node->run(act::scaleTo(1, 2).ease(c.ease));
  step(c.t);
  EXPECT_NEAR(node->scale(), 1 + c.expected, 1e-4) << c.name << " at " << c.t;
  step(1);
  EXPECT_FLOAT_EQ(node->scale(), 2) << c.name << " ends on its target";
}

INSTANTIATE_TEST_SUITE_P(
    All, Easings,
    ::testing::Values(EaseCase{"linear", Ease{}, 0.25f, 0.25f},
                      EaseCase{"sineOut", Ease::sineOut, 0.5f, 0.70710678f},
                      EaseCase{"backIn", Ease::backIn, 0.5f, -0.0876975f},
                      EaseCase{"backOut", Ease::backOut, 0.5f, 1.0876975f},
                      EaseCase{"backInOut", Ease::backInOut, 0.25f, -0.0996818f},
                      EaseCase{"backInOut late", Ease::backInOut, 0.75f, 1.0996818f},
                      EaseCase{"bounceOut", Ease::bounceOut, 0.5f, 0.765625f},
                      EaseCase{"bounceOut early", Ease::bounceOut, 0.2f, 0.3025f},
                      EaseCase{"elasticOut", Ease::elasticOut(0.3f), 0.5f, 1.015625f},
                      EaseCase{"elasticIn", Ease::elasticIn(0.3f), 0.5f, -0.015625f}),
    [](const auto& p) {
      std::string n = p.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(Actions, EasedSpawnEasesItsWholeTime) {
  node->run(act::spawn(act::scaleTo(0.2f, 2), act::moveBy(0.2f, {0, 20})).ease(Ease::sineOut));
  step(0.1f);
  const float e = std::sin(std::numbers::pi_v<float> / 4);
  EXPECT_NEAR(node->scale(), 1 + e, 1e-4);
  EXPECT_NEAR(node->positionY(), 20 * e, 1e-3);
}

TEST_F(Actions, JumpArcsAndConcurrentMovesAddUp) {
  node->run(act::jumpBy(1, {100, 0}, 50, 2));
  step(0.25f);  // the top of the first jump
  EXPECT_NEAR(node->positionX(), 25, 1e-4);
  EXPECT_NEAR(node->positionY(), 50, 1e-4);
  step(0.25f);
  EXPECT_NEAR(node->positionY(), 0, 1e-4);
  step(0.125f);  // a quarter into the second jump: 4 h f (1 - f) with f = 0.25
  EXPECT_NEAR(node->positionY(), 37.5f, 1e-3);
  step(0.375f);
  EXPECT_EQ(node->position(), Vec2(100, 0));

  Node* n = Node::create();
  layer->addChild(n);
  n->setPosition(10, 10);
  n->run(act::jumpTo(1, {110, 10}, 5, 1));
  n->run(act::moveBy(1, {0, 100}));
  step(0.5f);
  EXPECT_NEAR(n->positionX(), 60, 1e-3);
  EXPECT_NEAR(n->positionY(), 10 + 5 + 50, 1e-3);
  step(0.5f);
  EXPECT_NEAR(n->positionX(), 110, 1e-3);
  EXPECT_NEAR(n->positionY(), 110, 1e-3);
}

TEST_F(Actions, PerAxisScaleAndRotations) {
  node->run(act::seq(act::scaleTo(1, 2, 0.5f), act::scaleBy(1, 2)));
  step(0.5f);
  EXPECT_FLOAT_EQ(node->scaleX(), 1.5f);
  EXPECT_FLOAT_EQ(node->scaleY(), 0.75f);
  step(1.5f);
  EXPECT_FLOAT_EQ(node->scaleX(), 4);
  EXPECT_FLOAT_EQ(node->scaleY(), 1);

  Node* r = Node::create();
  layer->addChild(r);
  r->setRotation(350);
  r->run(act::rotateTo(1, 10));  // the short way: +20 degrees
  Node* r3 = Node::create();
  layer->addChild(r3);
  r3->setRotation3D(4, 0);
  r3->run(act::seq(act::rotateYTo(0.5f, -10), act::rotateYTo(0.5f, 0), act::rotate3DTo(1, 20, 30)));
  step(0.25f);
  EXPECT_NEAR(r->rotation(), 355, 1e-3);
  EXPECT_NEAR(r3->rotationY(), -5, 1e-4);
  EXPECT_FLOAT_EQ(r3->rotationX(), 4);  // the other axis is left alone
  step(0.75f);
  EXPECT_NEAR(std::fmod(r->rotation(), 360.0f), 10, 1e-3);
  EXPECT_FLOAT_EQ(r3->rotationY(), 0);
  step(0.5f);
  EXPECT_NEAR(r3->rotationX(), 12, 1e-4);
  EXPECT_NEAR(r3->rotationY(), 15, 1e-4);
}

TEST_F(Actions, FrameAnimationChangesTheSpritePicture) {
  Sprite* s = Sprite::create("a.png");
  layer->addChild(s);
  s->run(act::animate({{"a.png", "b.png", "c.png"}, 0.2f, 2}));
  step(0.1f);
  EXPECT_EQ(s->picture(), "a.png");
  step(0.2f);
  EXPECT_EQ(s->picture(), "b.png");
  step(0.5f);  // 0.8: the second loop's "b.png"
  EXPECT_EQ(s->picture(), "b.png");
  step(1);
  EXPECT_EQ(s->picture(), "c.png");
  EXPECT_EQ(s->numberOfRunningActions(), 0);
}

TEST_F(Actions, CountingAndStopping) {
  node->run(act::seq(act::delay(0.5f), act::moveBy(0.5f, {0, 500}),
                     act::forever(act::rotateBy(1, 10))));
  node->run(act::fadeTo(0.5f, 10).tag(7));
  node->run(act::moveBy(5, {1, 0}).tag(7));
  EXPECT_EQ(node->numberOfRunningActions(), 3);
  node->stopActionByTag(7);  // the first with that tag only
  EXPECT_EQ(node->numberOfRunningActions(), 2);
  step(1);
  EXPECT_EQ(node->numberOfRunningActions(), 2);
  EXPECT_EQ(node->opacity(), 255);  // the tagged fade never ran
  node->stopAllActions();
  EXPECT_EQ(node->numberOfRunningActions(), 0);
  const Vec2 at = node->position();
  step(1);
  EXPECT_EQ(node->position(), at);
}

// How long until a node has settled: finite actions to their end, endless ones only to the point
// where their repetition starts; paused nodes and nodes outside the root do not count.
TEST_F(Actions, SettleTimeCountsWhatStillMovesBeforeAnyEndlessRepetition) {
  const act::Action pulse = act::forever(act::seq(act::scaleTo(0.2f, 0.7f), act::scaleTo(0.5f, 1)));
  struct Case {
    const char* what;
    act::Action action;
    double settle;
  };
  const Case cases[] = {
      {"a slide", act::moveBy(0.5f, {900, 0}), 0.5},
      {"a delay and a call", act::seq(act::delay(0.75f), act::call([] {})), 0.75},
      {"a pulse", pulse, 0},
      {"a fade, then a pulse", act::seq(act::delay(1.5f), act::fadeTo(0, 255), pulse), 1.5},
      {"a slide beside a pulse", act::spawn(act::moveBy(1, {0, 10}), pulse), 1},
      {"a repeated slide", act::repeat(act::moveBy(0.5f, {1, 0}), 3), 1.5},
      {"twice as fast", act::speed(act::seq(act::moveBy(1, {1, 0}), pulse), 2), 0.5},
  };
  for (const Case& c : cases) {
    Node* n = Node::create();
    layer->addChild(n);
    n->run(c.action);
    EXPECT_NEAR(engine.actions().settleTime(scene), c.settle, 1e-6) << c.what;
    step(0.25f);
    EXPECT_NEAR(engine.actions().settleTime(scene), std::max(0.0, c.settle - 0.25), 1e-6) << c.what;
    n->removeFromParent();
    step(0);
    EXPECT_EQ(engine.actions().settleTime(scene), 0) << c.what;
  }

  node->run(act::moveBy(2, {1, 0}));
  Scene* other = Scene::create();
  EXPECT_EQ(engine.actions().settleTime(other), 0) << "not under that root";
  node->setPaused(true);
  EXPECT_EQ(engine.actions().settleTime(scene), 0) << "paused";
}

// An action's call stops and starts actions of other nodes in the middle of a frame; the list is
// compacted at the end of it. Every action left must still drive its own node with its own tag.
TEST_F(Actions, StopsAndStartsInsideAPassLeaveEveryOtherActionOnItsOwnNode) {
  Node* n[6];
  Node* late = nullptr;
  node->run(act::seq(act::delay(0.25f), act::call([&] {
    n[1]->stopAllActions();
    n[2]->stopActionByTag(5);  // the fade, the first with that tag
    n[4]->run(act::rotateBy(1, 90));
    late = Node::create();
    layer->addChild(late);
    late->run(act::moveBy(0.5f, {0, 50}));
  })));
  for (int i = 0; i < 6; ++i) {
    n[i] = Node::create();
    layer->addChild(n[i]);
    n[i]->run(act::moveBy(1, {100.0f * static_cast<float>(i + 1), 0}));
  }
  n[2]->run(act::fadeTo(1, 0).tag(5));
  n[2]->run(act::scaleTo(1, 2).tag(5));

  step(0.5f);
  EXPECT_EQ(n[1]->positionX(), 0) << "stopped before its turn in the frame";
  EXPECT_EQ(n[2]->opacity(), 255);
  EXPECT_NEAR(n[2]->scale(), 1.5f, 1e-4);
  EXPECT_EQ(n[4]->rotation(), 0) << "started inside the frame: no time yet";
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->positionY(), 0);
  EXPECT_EQ(node->numberOfRunningActions(), 0);

  step(0.25f);
  const float x[6] = {75, 0, 225, 300, 375, 450};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(n[i]->positionX(), x[i], 1e-3) << "node " << i;
  EXPECT_NEAR(n[2]->scale(), 1.75f, 1e-4);
  EXPECT_NEAR(n[4]->rotation(), 22.5f, 1e-3);
  EXPECT_NEAR(late->positionY(), 25, 1e-3);

  n[2]->stopActionByTag(5);  // now the scale
  step(0.25f);
  EXPECT_NEAR(n[2]->scale(), 1.75f, 1e-4);
  EXPECT_NEAR(n[2]->positionX(), 300, 1e-3);
  EXPECT_EQ(n[2]->numberOfRunningActions(), 0);
  EXPECT_NEAR(n[4]->rotation(), 45, 1e-3);
}

// A call in the middle of the list starts so many actions that the list moves in memory; the
// actions after it in the same frame still take their whole step, and the new ones start with
// no time passed.
TEST_F(Actions, ACallThatGrowsTheListMidFrameLeavesTheRestSteppingAsBefore) {
  std::vector<Node*> before, after, started;
  auto moving = [&](std::vector<Node*>& into) {
    Node* n = Node::create();
    layer->addChild(n);
    n->run(act::moveBy(1, {100, 0}));
    into.push_back(n);
  };
  for (int i = 0; i < 8; ++i) moving(before);
  node->run(act::seq(act::delay(0.25f), act::call([&] {
    for (int i = 0; i < 300; ++i) moving(started);
  })));
  for (int i = 0; i < 8; ++i) moving(after);

  step(0.5f);
  ASSERT_EQ(started.size(), 300u);
  for (Node* n : before) EXPECT_EQ(n->positionX(), 50);
  for (Node* n : after) EXPECT_EQ(n->positionX(), 50);
  for (Node* n : started) EXPECT_EQ(n->positionX(), 0);

  step(0.25f);
  for (Node* n : after) EXPECT_EQ(n->positionX(), 75);
  for (Node* n : started) EXPECT_EQ(n->positionX(), 25);
}

}  // namespace
