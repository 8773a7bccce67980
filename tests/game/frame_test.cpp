// The screen frame every level shares: scene factory, listeners, tall layout and banner check,
// the button press rule, the top bar, the back key and the touch lock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/globals.h"
#include "bridge/plexora.h"
#include "bridge/plexora_reward_listener.h"
#include "frame/button_rule.h"
#include "frame/level_layer.h"
#include "frame/make_scene.h"
#include "game_harness.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/scene.h"
#include "hop/sprite.h"
#include "toolkit/generator_class2.h"

namespace {

// The smallest level: a background, a tap target behind the touch lock, the top bar.
class TestLevel final : public LevelLayer {
 public:
  // Static because createContent runs inside makeScreenScene, before a test has an object to set
  // it on. It is shared by the tests, so whoever sets it must clear it again.
  static bool failInit;
  const char* typeName() const override { return "TestLevel"; }
  int successorLevel() const override { return 4; }
  bool createContent() override {
    if (failInit) return false;
    background = Gen.GetSprite(this, 1, "ZNV_280721_V1BG.png", {384, 512});
    target = Gen.GetSprite(this, 1, "CloseNormal.png", {384, 300});
    return true;
  }
  // Seconds until touchLocked is cleared for the first time.
  float firstUnlockDelay() const override { return 0.7f; }
  // The top bar is asked before the lock is looked at, so its buttons work while the level's own
  // target is still held.
  bool onTouchBegan(hop::Touch& touch) override {
    const hop::Vec2 p = touchPoint(touch);
    if (handleTopBarTouch(p)) return true;
    if (!touchLocked && target->boundingBox().containsPoint(p)) ++targetTaps;
    return true;
  }
  // Counts the calls on top of the base class's work, so a test can tell that it ran exactly once.
  void AllTouchSet() override {
    LevelLayer::AllTouchSet();
    ++armed;
  }
  hop::Sprite* target = nullptr;
  int targetTaps = 0;
  int armed = 0;
};
bool TestLevel::failInit = false;

// Does nothing when called; it only gives the global listener pointer a value other than null, so
// that clearing it can be seen.
struct Listener final : PlexoraRewardListener {
  void onRewardAdLoaded() override {}
  void onRewardAdFailedToLoad() override {}
  void onUserEarnedReward() override {}
};

// Starts a game and puts a TestLevel on screen, with helpers that count what the trace recorded.
// `level` is a bare pointer into the running scene and must not be used once that scene has been
// replaced.
struct LevelGame {
  explicit LevelGame(AdMode ads = AdMode::none, int bannerHeight = 0) {
    HarnessOptions options;
    options.ads = ads;
    game = std::make_unique<GameHarness>(options);
    game->frames(1);
    // Set before the level is built, so its very first banner check already sees this height.
    game->host().setBannerHeight(bannerHeight);
    // Must come before makeScreenScene, or there would be nothing for the new level to clear.
    plexoraRewardListener = &listener;
    game->director().replaceScene(makeScreenScene<TestLevel>());
    game->frames(1);
    // Looked up only after a frame has passed, when the replacement scene is the running one.
    level = game->runningScreen<TestLevel>();
  }
  int pauseAlls() const {
    int n = 0;
    // Lines without an "op" fall back to an empty string and are not counted, so they don't make
    // the test fail.
    for (const auto& line : game->trace("sound")) n += line.value("op", "") == "pause-all";
    return n;
  }
  int sceneOps(const std::string& op) const {
    int n = 0;
    for (const auto& line : game->trace("scene")) n += line.value("op", "") == op;
    return n;
  }
  std::unique_ptr<GameHarness> game;
  Listener listener;
  TestLevel* level = nullptr;
};

}  // namespace

TEST(ScreenFrame, FactoryMakesASceneWithTheLayerAsOnlyChildOrAnEmptySceneOnFailure) {
  GameHarness game;
  hop::Scene* scene = makeScreenScene<TestLevel>();
  ASSERT_EQ(scene->children().size(), 1u);
  EXPECT_EQ(scene->screenName(), "TestLevel");
  // Set around this one call and cleared at once, so the tests that follow get a working level.
  TestLevel::failInit = true;
  hop::Scene* empty = makeScreenScene<TestLevel>();
  TestLevel::failInit = false;
  EXPECT_TRUE(empty->children().empty());
  game.frames(1);  // both scenes are in no tree and go at the end of the frame
}

TEST(ScreenFrame, LevelClearsTheRewardListenerAndTagsAndScalesItsLayer) {
  LevelGame g;
  ASSERT_NE(g.level, nullptr);
  EXPECT_EQ(plexoraRewardListener, nullptr);
  EXPECT_EQ(g.level->tag(), 1000);
  EXPECT_EQ(BtnPosI5, 120);
  EXPECT_EQ(g.level->levelButton->position(), (hop::Vec2{60, 1070}));
  EXPECT_FLOAT_EQ(g.level->gameButton->positionX(), 60);
  // The button has been moving for a frame already, hence the wide tolerance.
  EXPECT_NEAR(g.level->gameButton->positionY(), 960, 6);  // jumping in place
  EXPECT_EQ(g.level->nextButton->position(), frame::kParked);
  EXPECT_EQ(g.level->closeMarkers[0]->localZOrder(), 200);
  EXPECT_FLOAT_EQ(g.level->closeMarkers[1]->scale(), 3);
  EXPECT_FALSE(g.level->closeMarkers[1]->isVisible());
  // The one action is its idle movement; the last test expects none when more games are off.
  EXPECT_EQ(g.level->moreGamesButton->numberOfRunningActions(), 1);
}

TEST(ScreenFrame, BannerCheckRunsEverySecondUntilTheBannerHasAHeightThenShrinksOnce) {
  LevelGame g;
  TestLevel* level = g.level;
  EXPECT_FLOAT_EQ(level->scaleY(), 0.8f);
  EXPECT_EQ(level->anchorPoint(), (hop::Vec2{0.5f, 0}));
  EXPECT_FLOAT_EQ(level->positionY(), 100);
  // Taken as a baseline, because building the level may already have asked for the height.
  const int calls = g.game->bridgeCount("bannerHeight");
  // Three checks, one a second; the extra 0.05 s keeps rounding from pushing the third out of the
  // window.
  g.game->advance(3.05);
  EXPECT_FLOAT_EQ(level->scaleY(), 0.8f);
  EXPECT_EQ(g.game->bridgeCount("bannerHeight"), calls + 3);

  g.game->host().setBannerHeight(96);
  g.game->advance(1.0);
  // The layer gives up the banner's share of 960: 96 / 960 = 0.1, so the scale goes from 0.8 to
  // 0.7.
  const float shrunk = 0.8f - 96.0f / 960;
  EXPECT_FLOAT_EQ(level->scaleY(), shrunk);
  // From here the count must stand still: the check stops after it has found a height, so the
  // layer can't shrink a second time.
  const int after = g.game->bridgeCount("bannerHeight");
  g.game->advance(3.0);
  EXPECT_FLOAT_EQ(level->scaleY(), shrunk);
  EXPECT_EQ(g.game->bridgeCount("bannerHeight"), after);
}

TEST(ScreenFrame, WithoutTheTallLayoutTheBannerCheckNeverTouchesTheLayer) {
  HarnessOptions options;
  options.platform = hop::Platform::linux;
  GameHarness game(options);
  game.frames(1);
  game.director().replaceScene(makeScreenScene<TestLevel>());
  // Long enough for two checks, had they been running.
  game.advance(2.1);
  auto* level = game.runningScreen<TestLevel>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(ToolPosI5, 0);
  EXPECT_FLOAT_EQ(level->scaleY(), 1.0f);
  EXPECT_EQ(level->anchorPoint(), (hop::Vec2{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(level->positionY(), 0);
  EXPECT_EQ(game.bridgeCount("bannerHeight"), 0);
}

TEST(ScreenFrame, TouchLockHoldsTheLevelsOwnTapsButNotTheTopBar) {
  LevelGame g;
  TestLevel* level = g.level;
  EXPECT_TRUE(level->touchLocked);
  // Only the first frames have passed, well short of the 0.7 s delay, so the lock still holds.
  g.game->tapNode(level->target);
  EXPECT_EQ(level->targetTaps, 0);
  g.game->tapNode(level->moreGamesButton);
  EXPECT_EQ(g.game->bridgeCount("moreApps"), 1);

  g.game->advance(0.7);
  EXPECT_FALSE(level->touchLocked);
  EXPECT_EQ(level->armed, 1);
  g.game->tapNode(level->target);
  EXPECT_EQ(level->targetTaps, 1);
}

TEST(ScreenFrame, PressRuleArmsAt255AndIgnoresAPressedButtonUntilTheFadeInRearmsIt) {
  // MUSIC doubles as the expected number of plays: 1 with sound, 0 without.
  for (int music : {1, 0}) {
    SCOPED_TRACE("MUSIC " + std::to_string(music));
    LevelGame g;
    MUSIC = music;
    hop::Sprite* more = g.level->moreGamesButton;
    g.game->tapNode(more);
    // Opacity 254 marks a button as pressed. The eye can't tell it from 255, but the rule takes a
    // press only at 255, so the second tap at 0.1 s does not reach the bridge.
    EXPECT_EQ(more->opacity(), 254);
    EXPECT_EQ(g.game->playCount("Other button.mp3"), music);
    if (music) {
      EXPECT_EQ(MuteSnd2, g.game->soundIds("Other button.mp3")[0]);
    }
    g.game->advance(0.1);
    g.game->tapNode(more);
    EXPECT_EQ(g.game->bridgeCount("moreApps"), 1);
    // About 0.75 s after the press, when the animation has brought the opacity back to 255 and the
    // button can be pressed again.
    g.game->advance(0.65);
    EXPECT_EQ(more->opacity(), 255);
    g.game->tapNode(more);
    EXPECT_EQ(g.game->bridgeCount("moreApps"), 2);
  }
}

TEST(ScreenFrame, PressAnimationScalesDownThenSpringsBack) {
  GameHarness game;
  game.frames(1);
  ASSERT_NE(game.runningLayer(), nullptr);
  hop::Sprite* button = Gen.GetSprite(game.runningLayer(), 1, "UI_Level.png", {100, 100});
  button->run(frame::pressAnimation(true));
  // The animation is run here without the press rule, so the test sets the pressed mark itself to
  // see it restored.
  button->setOpacity(254);
  game.advance(0.2);
  EXPECT_NEAR(button->scale(), 0.7f, 0.02f);
  EXPECT_EQ(button->opacity(), 254);
  // 0.72 s in all; the scale is compared as equal, so the spring must end exactly at 1.
  game.advance(0.52);
  EXPECT_FLOAT_EQ(button->scale(), 1.0f);
  EXPECT_EQ(button->opacity(), 255);
  EXPECT_EQ(button->numberOfRunningActions(), 0);
}

TEST(ScreenFrame, LevelButtonPausesTheSoundsAndOpensTheExitPopupAfter200ms) {
  LevelGame g;
  TestLevel* level = g.level;
  g.game->tapNode(level->levelButton);
  EXPECT_EQ(g.pauseAlls(), 1);
  EXPECT_EQ(level->levelButton->opacity(), 254);
  // The button sound comes after the pause, so it is heard.
  const auto other = g.game->soundIds("Other button.mp3");
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(g.game->audio().state(other[0])->status, hop::SoundStatus::playing);
  g.game->advance(0.15);
  // A pushed scene or a log line naming Ad_Popup both count as opening it. The sum is 0 at 0.15 s
  // and 1 at 0.25 s, which puts the opening in between.
  EXPECT_EQ(g.sceneOps("push") + g.game->logCount("Ad_Popup"), 0);
  g.game->advance(0.1);
  EXPECT_EQ(g.sceneOps("push") + g.game->logCount("Ad_Popup"), 1);
  EXPECT_EQ(level->levelButton->opacity(), 255);
}

TEST(ScreenFrame, NextStoresTheSuccessorAndOpensTheLevelCompleteScreen) {
  LevelGame g;
  TestLevel* level = g.level;
  // Parked until the level is finished: a finger where it will appear finds nothing.
  const hop::Vec2 shown{700, static_cast<float>(950 + BtnPosI5)};
  // The layer is scaled and shifted by the tall layout, so a point in the level has to be
  // converted before it is tapped.
  g.game->tap(level->convertToWorldSpace(shown));
  EXPECT_EQ(LEVEL_NO, 0);
  level->nextButton->setPosition(shown);
  g.game->tapNode(level->nextButton);
  // Stored with the press itself, before the next screen is opened.
  EXPECT_EQ(LEVEL_NO, 4);
  EXPECT_EQ(level->nextButton->opacity(), 254);
  g.game->advance(0.4);  // the level is still there, fading out
  // Staying at 254 during the fade keeps a second tap from storing and opening again.
  EXPECT_EQ(level->nextButton->opacity(), 254);  // not re-armed
  g.game->advance(0.6);  // from here on the level may be gone
  bool replaced = false;
  for (const auto& line : g.game->trace("scene"))
    replaced = replaced || (line.value("op", "") == "replace" && line.value("screen", "") == "LoadingScreen_Complete" &&
                            line.value("fade", 0.0) == 0.5);
  EXPECT_TRUE(replaced || g.game->logCount("LoadingScreen_Complete") == 1);
}

TEST(ScreenFrame, SecondBackKeyWithin300msOpensNoSecondExitPopup) {
  LevelGame g;
  TestLevel* level = g.level;
  // Called twice without a frame in between, so the guard must already be up when the first call
  // returns. A single pause-all shows that the second call did nothing.
  level->onBackKey();
  level->onBackKey();
  EXPECT_TRUE(level->backKeyGuard);
  EXPECT_EQ(g.pauseAlls(), 1);
  g.game->frames(1);
  const int opened = g.sceneOps("push") + g.game->logCount("Ad_Popup");
  EXPECT_EQ(opened, 1);
  // If the popup was pushed as a scene it lies above the level, and has to go before the back key
  // below can reach the level again.
  if (g.game->director().sceneStackDepth() > 1) {
    g.game->director().popScene();
    g.game->frames(1);
  }
  // Just past the 300 ms of the guard.
  g.game->advance(0.35);
  EXPECT_FALSE(level->backKeyGuard);
  g.game->back();
  EXPECT_EQ(g.pauseAlls(), 2);
}

TEST(ScreenFrame, MoreGamesButtonIsParkedAndStillWhenMoreGamesAreOff) {
  HarnessOptions options;
  GameHarness game(options);
  game.frames(1);
  // Switched off before the level is made, so that it is built with more games off.
  IsMoreGames = false;
  game.director().replaceScene(makeScreenScene<TestLevel>());
  game.frames(2);
  auto* level = game.runningScreen<TestLevel>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->moreGamesButton->position(), frame::kParked);
  EXPECT_EQ(level->moreGamesButton->numberOfRunningActions(), 0);
}
