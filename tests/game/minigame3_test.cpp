// Level 9, the bush game: the rows, the peeking carrots and bunnies, taps, and the two ends.
#include <gtest/gtest.h>

#include <string>

#include "app/globals.h"
#include "game_harness.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/label.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "minigames/bush_tap/mini_game3.h"

namespace {

struct Bushes {
  explicit Bushes(int music = 1) {
    game.frames(1);
    MUSIC = music;
    game.director().replaceScene(MiniGame3::createScene());
    game.frames(1);
    view = game.runningScreen<MiniGame3>();
  }
  // Until the next carrot has come fully up; it is then the newest of the list.
  hop::Sprite* waitForCarrot() {
    const size_t before = view->carrots.size();
    hop::Sprite* last = before ? view->carrots.back() : nullptr;
    game.advanceUntil([&] { return !view->carrots.empty() && view->carrots.back() != last; }, 3);
    game.advance(0.3);
    return view->carrots.empty() ? nullptr : view->carrots.back();
  }
  GameHarness game;
  MiniGame3* view = nullptr;
};

TEST(MiniGame3, NineteenRowsEachLowerAndInFrontAndTheHudAtItsStart) {
  Bushes b;
  MiniGame3* v = b.view;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->background->picture(), "ZNV_280721_Mini3BG.png");
  EXPECT_EQ(v->trees[1]->position(), (hop::Vec2{384, 442}));
  EXPECT_EQ(v->trees[19]->position(), (hop::Vec2{384, -80}));
  for (int n = 2; n <= MiniGame3::kTreeCount; ++n)
    EXPECT_GT(v->trees[n]->insertionOrder(), v->trees[n - 1]->insertionOrder());  // drawn in front
  EXPECT_EQ(v->counterLabel->string(), "00 / 50");
  EXPECT_EQ(v->timerLabel->string(), "01 : 60");
  EXPECT_EQ(v->carrotTarget, 50);
}

TEST(MiniGame3, CarrotsPeekOneAtATimeAndBunniesFollowTheLatestCarrotsRow) {
  Bushes b;
  MiniGame3* v = b.view;
  b.game.advance(1.9);
  EXPECT_TRUE(v->carrots.empty());
  EXPECT_TRUE(v->characters.empty());
  hop::Sprite* carrot = b.waitForCarrot();
  ASSERT_NE(carrot, nullptr);
  EXPECT_GE(v->currentTree, 1);
  EXPECT_LE(v->currentTree, MiniGame3::kCarrotRows);
  EXPECT_EQ(carrot->parent(), v->trees[v->currentTree]);
  EXPECT_EQ(carrot->localZOrder(), 2);
  EXPECT_TRUE(carrot->isVisible());
  const float rowMiddle = v->trees[v->currentTree]->contentSize().height / 2;
  EXPECT_FLOAT_EQ(carrot->position().y, rowMiddle + MiniGame3::kPeekHeight);
  EXPECT_TRUE(v->characters.empty());  // the first bunny comes at 4 s

  const int row = v->currentTree;
  b.game.advanceUntil([&] { return !v->characters.empty(); }, 2.5);
  ASSERT_EQ(v->characters.size(), 1u);
  EXPECT_EQ(v->characters[0]->parent(), v->trees[row]);  // the row of the carrot of 2 s
  EXPECT_FLOAT_EQ(v->characters[0]->scale(), 0.5f);

  // Over a while, never two carrots out at once, and each one is gone after its 2 s.
  for (int i = 0; i < 600; ++i) {
    b.game.frames(1);
    int out = 0;
    for (hop::Sprite* c : v->carrots) out += c->isVisible();
    ASSERT_LE(out, 1);
  }
}

TEST(MiniGame3, ATapCollectsAPeekingCarrotButNotABunnyOrAHiddenCarrot) {
  Bushes b(/*music=*/0);
  MiniGame3* v = b.view;
  hop::Sprite* carrot = b.waitForCarrot();
  ASSERT_NE(carrot, nullptr);
  const hop::Vec2 at = GameHarness::worldCentre(carrot);
  const int from = b.game.nextSoundId();
  b.game.tap(at);
  EXPECT_EQ(v->carrotCount, 1);
  EXPECT_EQ(v->counterLabel->string(), "01 / 50");
  EXPECT_TRUE(v->carrots.empty());
  const auto sounds = b.game.soundsSince(from);
  ASSERT_EQ(sounds.size(), 1u);  // the cheer only: the tap sound waits for MUSIC
  EXPECT_EQ(sounds[0], "EventCompleteSFX9.mp3");
  EXPECT_EQ(b.game.audio().state(from)->volume, 0.0f);
  // The same place again: nothing left there.
  b.game.tap(at);
  EXPECT_EQ(v->carrotCount, 1);

  // A bunny takes no taps.
  b.game.advanceUntil([&] { return !v->characters.empty(); }, 5);
  ASSERT_FALSE(v->characters.empty());
  b.game.advance(0.3);
  const int count = v->carrotCount;
  for (hop::Sprite* c : v->carrots) c->setVisible(false);  // nothing else under the finger
  b.game.tap(GameHarness::worldCentre(v->characters.back()));
  EXPECT_EQ(v->carrotCount, count);
}

TEST(MiniGame3, TapsWorkDuringTheFirstHalfSecond) {
  Bushes b;
  EXPECT_TRUE(b.view->touchLocked);
  // No carrot comes before 2 s, so put one out by hand as the spawner would.
  b.view->CarrotCreate();
  b.game.advance(0.3);
  EXPECT_TRUE(b.view->touchLocked);
  b.game.tap(GameHarness::worldCentre(b.view->carrots.back()));
  EXPECT_EQ(b.view->carrotCount, 1);
}

struct EndCase {
  int carrots;
  bool won;
};

TEST(MiniGame3, FiftyCarrotsAtTimeOverWinAndFortyNineLose) {
  for (const EndCase c : {EndCase{50, true}, EndCase{49, false}, EndCase{0, false}}) {
    Bushes b;
    MiniGame3* v = b.view;
    v->setCarrotCount(c.carrots);
    b.game.advance(119.5);
    EXPECT_FALSE(v->isPopupOpen());
    b.game.advance(1.2);
    EXPECT_EQ(v->timerLabel->string(), "00 : 00");
    EXPECT_TRUE(v->carrots.empty()) << c.carrots;
    EXPECT_EQ(v->failPopup.isOpen(), !c.won) << c.carrots;
    EXPECT_EQ(v->completePopup.isOpen(), c.won) << c.carrots;
    // No more carrots after the end, and the win is celebrated a second later.
    b.game.advance(3);
    EXPECT_TRUE(v->carrots.empty());
    EXPECT_EQ(b.game.playCount("Level Complete particle.mp3"), c.won ? 1 : 0) << c.carrots;
  }
}

TEST(MiniGame3, BothNextButtonsLeadToTheLevelMapAndReplayStartsAgain) {
  for (bool won : {false, true}) {
    Bushes b;
    b.view->setCarrotCount(won ? 50 : 3);
    b.game.advance(122);
    const minigame::ResultPopup& popup = won ? b.view->completePopup : b.view->failPopup;
    ASSERT_TRUE(popup.isOpen());
    b.game.tapNode(popup.nextButton);
    b.game.advance(1.0);
    EXPECT_EQ(b.game.runningScreenName(), "LevelScreen") << won;
  }
  Bushes b;
  b.game.advance(122);
  b.game.tapNode(b.view->failPopup.replayButton);
  b.game.advance(1.5);
  ASSERT_EQ(b.game.runningScreenName(), "MiniGame3");
  EXPECT_NE(b.game.runningScreen<MiniGame3>(), b.view);
}

}  // namespace
