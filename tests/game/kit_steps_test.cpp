// The arming table: each row arms its step and shows its hint at the nodes found when it runs.
#include <gtest/gtest.h>

#include "kit/step_table.h"
#include "kit_stage.h"

namespace {
// Arms rows of small step tables on a bare layer and looks at the hint that appears. A row joins a
// step number, a function that readies the nodes and a hint whose ends are looked up when the row
// is armed, so the same table can point elsewhere after opacities change. The helper finds the
// hand by its tag on the layer and gives null when there is none. Between cases the old hand is
// cleared and a frame is run, so it is not taken for the new one.
const hop::Sprite* hint(const KitStage& s) {
  return static_cast<const hop::Sprite*>(s.layer->childByTag(GeneratorClass2::kHintTag));
}
}  // namespace

TEST(KitStepTable, EachRowArmsItsStepAndShowsItsHint) {
  KitStage s;
  hop::Sprite* items[3] = {s.sprite({100, 100}), s.sprite({200, 100}), s.sprite({300, 100})};
  hop::Sprite* target = s.sprite({400, 50}, "CloseNormal.png");
  hop::Sprite* sprayer = s.sprite({322, 578});
  // The first item is hidden, so the hint of row 0 has to pass over it and start at the second
  // one, at (200, 100).
  items[0]->setVisible(false);
  items[1]->setOpacity(0);
  // Shared by rows 2 and 3: a final count of 2 shows that row 3 ran its function although it has
  // no hint.
  int armedTap = 0;
  const kit::StepTable steps{{
      {0, [&] { kit::setOpacity(items, 254); }, kit::moveHint(kit::firstVisible(items), kit::node(target))},
      {1, {}, kit::moveHint(kit::node(sprayer), kit::firstNotClean(items))},
      {2, [&] { ++armedTap; }, kit::tapHint(kit::node(sprayer))},
      {3, [&] { ++armedTap; }, kit::noHint()},
  }};

  struct Case {
    int step;
    bool hinted;
    hop::Vec2 start;  // where the hand goes first
  };
  const Case cases[] = {
      {0, true, {200, 100}},  // the first visible item
      {1, true, {322, 578}},
      {2, true, {322, 578}},
      {3, false, {}},
      {9, false, {}},  // no row: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    Gen.ClearInstruction(s.layer);
    s.game.frames(1);
    steps.arm(s.layer, c.step);
    s.game.frames(1);
    // Stops the test on a mismatch, because the hand is dereferenced right after this.
    ASSERT_EQ(hint(s) != nullptr, c.hinted);
    if (c.hinted) {
      // The hand may already have moved during the frame above, so its start is checked within 20
      // units and not exactly.
      EXPECT_LT((hint(s)->position() - c.start).length(), 20);
    }
  }
  for (hop::Sprite* item : items) EXPECT_EQ(item->opacity(), 254);  // step 0 armed them all
  EXPECT_EQ(armedTap, 2);
  EXPECT_NE(steps.row(3), nullptr);
  EXPECT_EQ(steps.row(9), nullptr);
}

TEST(KitStepTable, AMoveHintGoesToTheNodeFoundWhenTheStepIsArmedAndNoneWhenNothingIsFound) {
  KitStage s;
  hop::Sprite* dirt[2] = {s.sprite({100, 700}), s.sprite({500, 700})};
  hop::Sprite* icon = s.sprite({600, 80});
  // Built once, before the opacities are set: the nodes are searched for anew at each arm().
  const kit::StepTable steps{{{0, {}, kit::moveHint(kit::node(icon), kit::firstNotClean(dirt))}}};

  struct Case {
    int firstOpacity, secondOpacity;
    bool hinted;
    float endX;
  };
  // With 0 and 40 the first piece is clean, so the hand goes to the second at x 500. With 0 and 0
  // there is no goal and so no hint, although the icon it would start from is there.
  const Case cases[] = {{255, 255, true, 100}, {0, 40, true, 500}, {0, 0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firstOpacity << "/" << c.secondOpacity);
    Gen.ClearInstruction(s.layer);
    s.game.frames(1);
    dirt[0]->setOpacity(c.firstOpacity);
    dirt[1]->setOpacity(c.secondOpacity);
    steps.arm(s.layer, 0);
    ASSERT_EQ(hint(s) != nullptr, c.hinted);
    if (!c.hinted) continue;
    s.game.advance(0.85);
    EXPECT_NEAR(hint(s)->positionX(), c.endX, 1);
  }
}

TEST(KitStepTable, HintsOfNodesInsideOthersPointAtTheirPlaceInTheLayer) {
  KitStage s;
  hop::Sprite* holder = s.sprite({300, 300}, "ZNV_280721_V1BucketBck.png");
  // Placed at the holder's centre, so its place in the layer equals the holder's own position,
  // (300, 300), while its own coordinates are half the holder's size.
  hop::Sprite* inside = Gen.GetSprite(holder, 1, "CloseNormal.png", Gen.GetCenter(holder));
  const kit::StepTable steps{{{0, {}, kit::tapHint(kit::node(inside), 0.5f)}}};
  steps.arm(s.layer, 0);
  s.game.advance(0.6);
  ASSERT_NE(hint(s), nullptr);
  EXPECT_LT((hint(s)->position() - hop::Vec2{300, 300}).length(), 1);
}
