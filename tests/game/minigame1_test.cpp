// Level 7, stone hop.
#include <gtest/gtest.h>

#include "stone_hop_support.h"

#include "frame/button_rule.h"
#include "toolkit/character_rig.h"

namespace {
using Dir = MiniGame1::Direction;
}  // namespace

TEST(MiniGame1, BuildsThePondWithTheBunnyOnStoneEightAndLocksTouchesForHalfASecond) {
  Pond p;
  MiniGame1* v = p.view;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->tag(), 1000);
  EXPECT_EQ(v->background->picture(), "ZNV_280721_Mini1BG.png");
  EXPECT_EQ(v->stones[0]->position(), (hop::Vec2{154, 829}));
  EXPECT_EQ(v->stones[8]->position(), (hop::Vec2{594, 389}));
  for (hop::Sprite* s : v->stones) EXPECT_EQ(s->tag(), 0);
  EXPECT_EQ(v->jumperStone, 8);
  EXPECT_EQ(v->character->baseName(), rig::characterSkeleton(CHARACTER_NO));
  EXPECT_EQ(v->character->position(), (hop::Vec2{375, 425}));
  EXPECT_FLOAT_EQ(v->character->scale(), 0.25f);
  EXPECT_EQ(v->character->localZOrder(), 1);
  EXPECT_EQ(v->hitBoxMarker->position(), (hop::Vec2{374, 439}));
  EXPECT_FLOAT_EQ(v->hitBoxMarker->scale(), 3);
  EXPECT_FALSE(v->hitBoxMarker->isVisible());
  EXPECT_EQ(v->pads[2]->position(), (hop::Vec2{730, -363}));
  EXPECT_EQ(v->touchFollower, v->closeMarkers[0]);
  EXPECT_EQ(v->background->opacity(), 255);

  // A swipe during the first half second does nothing.
  EXPECT_TRUE(v->touchLocked);
  p.hop(Dir::up);
  p.game.frames(1);
  EXPECT_EQ(v->jumperStone, 8);
  EXPECT_EQ(v->background->opacity(), 255);
  ASSERT_TRUE(p.settle());
  EXPECT_NEAR(p.game.time(), 0.5, 0.05);
}

TEST(MiniGame1, TheBackKeyOpensTheExitPopup) {
  Pond p;
  p.game.back();
  p.game.frames(1);
  const auto scenes = p.game.trace("scene");
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes.back().value("op", ""), "push");
  EXPECT_EQ(scenes.back().value("screen", ""), "Ad_Popup");
  EXPECT_TRUE(p.view->backKeyGuard);
}
