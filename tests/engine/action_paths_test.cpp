// A frame that falls inside an interval step is taken by a short path of its own; wrapped in a
// one-part spawn, the same action is stepped as a whole tree every frame. Both must leave the node
// exactly the same after every frame, across step changes, loops, easings, long frames, the game
// moving the node and other actions moving it at the same time.
#include <functional>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "hop/actions.h"
#include "hop/director.h"
#include "hop/sprite.h"

using namespace hop;

namespace {

struct Case {
  const char* name;
  std::vector<act::Action> actions;  // run together on the node
};

void expectSame(const Sprite& a, const Sprite& b, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(a.position(), b.position());
  EXPECT_EQ(a.scaleX(), b.scaleX());
  EXPECT_EQ(a.scaleY(), b.scaleY());
  EXPECT_EQ(a.rotation(), b.rotation());
  EXPECT_EQ(a.rotationX(), b.rotationX());
  EXPECT_EQ(a.rotationY(), b.rotationY());
  EXPECT_EQ(a.opacity(), b.opacity());
  EXPECT_EQ(a.isVisible(), b.isVisible());
  EXPECT_EQ(a.picture(), b.picture());
  EXPECT_EQ(a.numberOfRunningActions(), b.numberOfRunningActions());
}

class ActionPaths : public hoptest::EngineFixture {};

TEST_F(ActionPaths, AFrameInsideAStepMatchesSteppingTheWholeTree) {
  using act::seq;
  const Case cases[] = {
      {"bench loop", {act::forever(seq(act::moveBy(0.5f, {40, 0}), act::scaleTo(0.5f, 1.5f),
                                      act::fadeTo(0.5f, 80), act::moveBy(0.5f, {-40, 0}),
                                      act::scaleTo(0.5f, 1.0f), act::fadeTo(0.5f, 255)))}},
      {"eased steps and turns",
       {seq(act::moveTo(0.4f, {300, 200}).ease(Ease::backOut), act::rotateBy(0.3f, 270),
           act::rotateTo(0.25f, -45).ease(Ease::sineOut), act::delay(0.2f),
           act::jumpBy(0.6f, {50, 0}, 40, 3), act::scaleBy(0.3f, 1.2f, 0.8f).ease(Ease::elasticOut()))}},
      {"repeat with 3D turns and instants",
       {act::repeat(seq(act::rotateXTo(0.2f, 60), act::hide(), act::rotate3DTo(0.3f, 10, -80),
                       act::show(), act::place({7, 9}), act::fadeOut(0.15f)),
                   3)}},
      {"deeper than the short path goes",
       {act::forever(seq(act::repeat(seq(act::moveBy(0.2f, {10, 0}), act::moveBy(0.1f, {0, 10})), 2),
                        act::fadeTo(0.3f, 30), act::fadeIn(0.3f)))}},
      {"durations of a power of two, from long to tiny",
       {act::forever(seq(act::moveBy(2.0f, {-33, 17}), act::scaleTo(0.25f, 3.0f),
                         act::fadeTo(0.125f, 7), act::moveTo(1.0f / 1024, {5, 5}), act::rotateBy(4.0f, 90)))}},
      {"three levels above the step",
       {act::forever(seq(act::repeat(act::moveBy(0.15f, {3, -2}), 3), act::scaleTo(0.2f, 0.5f)))}},
      {"frames on a sprite",
       {seq(act::delay(0.1f), act::animate({{"a.png", "b.png", "c.png"}, 0.07f, 3}),
           act::moveBy(0.3f, {1, 1}))}},
      {"short steps that change almost every frame",
       {act::forever(seq(act::moveBy(0.03f, {4, 1}), act::moveTo(0.02f, {9, 9}), act::scaleTo(0.04f, 2.0f),
                         act::rotateBy(0.05f, 33), act::fadeTo(0.03f, 120), act::fadeTo(0.02f, 250)))}},
      {"two moves at once",
       {act::forever(seq(act::moveTo(0.35f, {100, 50}), act::moveTo(0.35f, {0, 0}))),
        act::moveBy(0.9f, {-30, 12})}},
  };
  // Irregular frames, with a few long ones that cross several steps.
  const float frames[] = {1 / 60.0f, 1 / 60.0f, 1 / 30.0f, 0.1f, 1 / 120.0f, 0.7f, 1 / 60.0f, 0.013f};

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sprite* direct = Sprite::create("a.png");
    Sprite* whole = Sprite::create("a.png");
    for (Sprite* s : {direct, whole}) {
      s->setPosition(20, 30);
      layer->addChild(s);
    }
    for (const act::Action& a : c.actions) {
      direct->run(a);
      whole->run(act::spawn(a));
    }
    for (int f = 0; f < 240; ++f) {
      if (f == 50 || f == 97) {  // the game moves the node in the middle of a step
        for (Sprite* s : {direct, whole}) s->setPosition(s->position() + Vec2{5, -3});
      }
      engine.director().step(frames[f % std::size(frames)]);
      expectSame(*direct, *whole, "frame " + std::to_string(f));
      if (::testing::Test::HasFailure()) return;  // one frame's report is enough
    }
    direct->removeFromParent();
    whole->removeFromParent();
  }
}

// The short path moves a sequence on from step to step by itself; whenever the general path takes
// over (the sequence's last step, a pause, a stop elsewhere, a frame that crosses two steps), it
// must go on from the step the short path reached, with the flags a moved node left there.
TEST_F(ActionPaths, ASequenceMovedOnByTheShortPathGoesOnFromWhereItStands) {
  struct Interruption {
    const char* name;
    std::function<void(int frame, Sprite& direct, Sprite& whole)> at;
  };
  Node* other = Node::create();
  layer->addChild(other);
  const Interruption interruptions[] = {
      {"none", [](int, Sprite&, Sprite&) {}},
      {"paused for a while",
       [](int f, Sprite& d, Sprite& w) {
         if (f == 8 || f == 13) {
           d.setPaused(f == 8);
           w.setPaused(f == 8);
         }
       }},
      {"another node's actions stopped",
       [other](int f, Sprite&, Sprite&) {
         if (f % 9 == 4) {
           other->run(act::moveBy(1, {1, 1}));
           other->stopAllActions();
         }
       }},
      {"the game moves the node during moves to a point",
       [](int f, Sprite& d, Sprite& w) {
         if (f == 9 || f == 41)
           for (Sprite* s : {&d, &w}) s->setPosition(s->position() + Vec2{3, 4});
       }},
      {"the game moves the node during a move to a point, then a frame crosses its end",
       [this](int f, Sprite& d, Sprite& w) {
         if (f == 8)
           for (Sprite* s : {&d, &w}) s->setPosition(s->position() + Vec2{3, 4});
         if (f == 9) engine.director().step(0.2f);
       }},
      {"a frame that crosses a step",
       [this](int f, Sprite&, Sprite&) {
         if (f == 12) engine.director().step(0.13f);
       }},
  };
  const float frames[] = {1 / 60.0f, 1 / 60.0f, 0.03f, 1 / 60.0f, 1 / 120.0f, 1 / 60.0f};
  for (const Interruption& in : interruptions) {
    SCOPED_TRACE(in.name);
    int directCalls = 0, wholeCalls = 0;
    auto action = [](int& calls) {
      const act::Action count = act::call([&calls] { ++calls; });
      return act::seq(
          act::seq(act::moveBy(0.1f, {10, 0}), act::moveTo(0.12f, {50, 50}), act::scaleTo(0.1f, 2),
                   act::fadeTo(0.15f, 40), act::moveBy(0.1f, {-5, 5})),
          count, act::moveBy(0.2f, {1, 1}),
          act::seq(act::moveTo(0.15f, {0, 9}), act::scaleTo(0.1f, 0.5f), act::fadeTo(0.2f, 200)),
          count);
    };
    Sprite* direct = Sprite::create("a.png");
    Sprite* whole = Sprite::create("a.png");
    for (Sprite* s : {direct, whole}) layer->addChild(s);
    direct->run(action(directCalls));
    whole->run(act::spawn(action(wholeCalls)));
    for (int f = 0; f < 90; ++f) {
      in.at(f, *direct, *whole);
      engine.director().step(frames[f % std::size(frames)]);
      expectSame(*direct, *whole, "frame " + std::to_string(f));
      ASSERT_EQ(directCalls, wholeCalls) << "frame " << f;
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_EQ(directCalls, 2);
    EXPECT_EQ(direct->numberOfRunningActions(), 0);
    direct->removeFromParent();
    whole->removeFromParent();
  }
}

}  // namespace
