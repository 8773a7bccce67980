// The closed-loop gestures on a small room: a layer scaled and moved as the tall layout does, a
// working point that the room moves with the finger at an offset the gesture is not told, dirt
// that fades a little on each stroke the working point makes over it, a drop target.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "autoplay/gestures.h"
#include "autoplay/scene_look.h"
#include "fake_context.h"
#include "hop/engine.h"
#include "hop/label.h"
#include "hop/layer.h"
#include "hop/node.h"
#include "hop/scene.h"
#include "input_sink.h"

namespace {

hop::Node* box(hop::Node* parent, hop::Vec2 at, hop::Size size) {
  hop::Node* n = hop::Node::create();
  n->setContentSize(size);
  n->setPosition(at);
  parent->addChild(n);
  return n;
}

// The room's touch handling: the working point follows the finger at `offset` (layer points),
// dirt under it loses 4 of opacity per move and is clean (0) at 10 or less; a drop is taken when
// the working point meets the target (on a move, or only on release).
struct Room final : InputSink {
  hop::Engine engine;
  hop::Scene* scene = hop::Scene::create();
  hop::Layer* layer = hop::Layer::create();
  hop::Node* marker;
  hop::Node* target;
  std::vector<hop::Node*> dirt;
  hop::Vec2 offset;
  bool dropOnRelease = false;
  bool taken = false;
  bool down = false;
  int movesAfterClean = 0;

  explicit Room(hop::Vec2 markerOffset) : offset(markerOffset) {
    scene->addChild(layer);
    layer->setScale(0.75f);
    layer->setPosition(40, 90);
    engine.director().runWithScene(scene);
    marker = box(layer, {0, 0}, {24, 24});
    marker->setVisible(false);
    target = box(layer, {700, 900}, {60, 60});
    target->setVisible(false);
    for (hop::Vec2 at : {hop::Vec2{300, 500}, {600, 300}, {150, 700}}) dirt.push_back(box(layer, at, {80, 80}));
    engine.stepFrame();
  }

  bool allClean() const {
    for (const hop::Node* d : dirt)
      if (d->opacity() != 0) return false;
    return true;
  }
  void follow(hop::Vec2 p) { marker->setPosition(layer->convertToNodeSpace(p) + offset); }

  void touchBegan(hop::Vec2 p) override {
    down = true;
    follow(p);
  }
  void touchMoved(hop::Vec2 p) override {
    if (allClean()) ++movesAfterClean;
    follow(p);
    const hop::Rect m = marker->boundingBox();
    for (hop::Node* d : dirt) {
      if (d->opacity() < 10 || !m.intersectsRect(d->boundingBox())) continue;
      d->setOpacity(static_cast<uint8_t>(d->opacity() - 4));
      if (d->opacity() <= 10) d->setOpacity(0);
    }
    if (!dropOnRelease && m.intersectsRect(target->boundingBox())) taken = true;
  }
  void touchEnded(hop::Vec2 p) override {
    follow(p);
    if (dropOnRelease && marker->boundingBox().intersectsRect(target->boundingBox())) taken = true;
    down = false;
  }
  void back() override {}

  // Frames of 1/60 s until the finger has nothing more to do or `seconds` have passed.
  void run(FakeContext& c, double seconds) {
    for (int f = 0; f < seconds * 60; ++f) {
      c.now_ = f / 60.0;
      if (!c.finger().frame(*this, c.now_)) return;
      engine.stepFrame();
    }
  }
};

}  // namespace

TEST(Gestures, RubbingFollowsTheWorkingPointWhereverItSitsAndStopsWhenEveryPieceIsClean) {
  for (hop::Vec2 offset : {hop::Vec2{0, 0}, {-119, -327}, {-97, 204}, {150, 60}}) {
    Room room(offset);
    FakeContext c(room.scene);
    rubClean(c, {384, 512}, *room.marker, {room.dirt.begin(), room.dirt.end()});
    room.run(c, 20);
    EXPECT_TRUE(room.allClean()) << offset.x << ", " << offset.y;
    EXPECT_FALSE(room.down) << "the finger is lifted";
    EXPECT_LE(room.movesAfterClean, 1) << "no rubbing once the screen says clean";
    EXPECT_FALSE(c.finger().busy());
  }
}

TEST(Gestures, ARubThatCannotCleanLiftsTheFingerAfterItsTime) {
  Room room({0, 0});
  FakeContext c(room.scene);
  room.dirt[0]->setPosition(-2000, -2000);  // out of reach
  rubClean(c, {384, 512}, *room.marker, {room.dirt[0]});
  room.run(c, 40);
  EXPECT_FALSE(room.down);
  EXPECT_FALSE(c.finger().busy());
}

TEST(Gestures, DragOntoCarriesTheItemUntilTheTargetTookIt) {
  struct Case {
    bool dropOnRelease;
    hop::Vec2 offset;
  };
  for (const Case& k : {Case{false, {0, 0}}, Case{false, {-60, 80}}, Case{true, {0, 0}}, Case{true, {90, -40}}}) {
    Room room(k.offset);
    room.dropOnRelease = k.dropOnRelease;
    FakeContext c(room.scene);
    dragOnto(c, {200, 200}, *room.target, [&room] { return room.taken; }, room.marker);
    room.run(c, 10);
    EXPECT_TRUE(room.taken) << k.dropOnRelease << " " << k.offset.x;
    EXPECT_FALSE(room.down);
  }
}

TEST(Gestures, TouchPointIsTheCentreOfWhatIsOnTheScreen) {
  Room room({0, 0});
  room.layer->setScale(1);
  room.layer->setPosition(0, 0);
  struct Case {
    hop::Vec2 at;
    bool touchable;
    hop::Vec2 point;
  };
  for (const Case& k : {Case{{384, 512}, true, {384, 512}}, Case{{618, -11}, true, {618, 9.5f}},
                        Case{{790, 512}, true, {764, 512}}, Case{{384, -100}, false, {}}}) {
    room.target->setPosition(k.at);
    const std::optional<hop::Vec2> p = touchPoint(*room.target);
    ASSERT_EQ(p.has_value(), k.touchable) << k.at.x << ", " << k.at.y;
    if (p) {
      EXPECT_NEAR(p->x, k.point.x, 0.01) << k.at.x << ", " << k.at.y;
      EXPECT_NEAR(p->y, k.point.y, 0.01) << k.at.x << ", " << k.at.y;
    }
  }
}

// One node looked up alone is seen exactly as in the whole list, and not at all when it or a
// parent is hidden or it is not in the scene.
TEST(SceneLook, OneNodeIsSeenAsInTheWholeList) {
  Room room({0, 0});
  hop::Node* inner = box(room.dirt[1], {10, 20}, {30, 40});
  inner->setOpacity(77);
  hop::Node* loose = hop::Node::create();
  loose->retain();
  for (bool parentHidden : {false, true}) {
    room.dirt[1]->setVisible(!parentHidden);
    SceneLook alone(room.scene), whole(room.scene);
    const std::vector<SeenNode>& all = whole.nodes();
    const std::vector<const hop::Node*> asked = {inner, room.dirt[1], room.dirt[0], room.target, room.marker,
                                                 room.layer};
    for (const hop::Node* n : asked) {
      const SeenNode* one = alone.find(n);
      const SeenNode* listed = nullptr;
      for (const SeenNode& s : all)
        if (s.node == n) listed = &s;
      ASSERT_EQ(one == nullptr, listed == nullptr) << parentHidden;
      EXPECT_EQ(whole.find(n), listed);
      if (!one) continue;
      EXPECT_EQ(one->box, listed->box);
      EXPECT_EQ(one->opacity, listed->opacity);
      EXPECT_EQ(one->type, listed->type);
      EXPECT_EQ(one->picture, listed->picture);
    }
    EXPECT_EQ(alone.find(inner) != nullptr, !parentHidden);
    EXPECT_EQ(alone.find(room.target), nullptr);
    EXPECT_EQ(alone.find(loose), nullptr);
    EXPECT_EQ(alone.find(nullptr), nullptr);
  }
  loose->release();
}

// The labels showing a text are found as the whole list has them: in its order, hidden ones (or
// under a hidden parent) left out, other texts and other types too.
TEST(SceneLook, LabelsShowingATextAreSeenAsInTheWholeList) {
  Room room({0, 0});
  auto label = [](hop::Node* parent, const char* text) {
    hop::Label* l = hop::Label::createWithTTF(text, "no-such-font.ttf", 20);
    parent->addChild(l);
    return l;
  };
  label(room.layer, "100 %");
  label(room.dirt[1], "bar 100");
  label(room.dirt[1], "99 %");
  label(room.target, "100");  // under a hidden parent
  label(room.layer, "100")->setVisible(false);
  box(room.layer, {5, 5}, {10, 10});
  for (bool parentHidden : {false, true}) {
    room.dirt[1]->setVisible(!parentHidden);
    SceneLook alone(room.scene), whole(room.scene);
    std::vector<const SeenNode*> listed;
    for (const SeenNode& n : whole.nodes())
      if (n.type == "Label" && n.text.find("100") != std::string::npos) listed.push_back(&n);
    const std::vector<const SeenNode*> found = alone.labels("100");
    ASSERT_EQ(found.size(), parentHidden ? 1u : 2u);
    ASSERT_EQ(found.size(), listed.size());
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i]->node, listed[i]->node);
      EXPECT_EQ(found[i]->box, listed[i]->box);
      EXPECT_EQ(found[i]->text, listed[i]->text);
    }
    EXPECT_EQ(whole.labels("100"), listed);
  }
}
