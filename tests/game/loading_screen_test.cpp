// The start loading screen: the bar's two paces, the hand-over to the main screen, the first-start
// record behind the rating request, and a screen that ignores the player.
#include <gtest/gtest.h>

#include <string>

#include "app/globals.h"
#include "game_harness.h"
#include "hop/director.h"
#include "hop/label.h"
#include "hop/progress_bar.h"
#include "hop/sprite.h"
#include "hop/store.h"
#include "menus/loading_screen_start.h"

namespace {

// The caller's slot owns the game, and the returned pointer is good only as long as the slot holds
// it.
GameHarness* startWith(std::unique_ptr<GameHarness>& slot, AdMode ads, const std::string& store = "") {
  HarnessOptions options;
  options.ads = ads;
  options.storePath = store;
  slot = std::make_unique<GameHarness>(options);
  return slot.get();
}

// Runs until the bar has slid in and its ticks are scheduled; the screen.
LoadingScreenStart* untilBarStarts(GameHarness& game) {
  game.frames(1);
  auto* screen = game.runningScreen<LoadingScreenStart>();
  // A null result lets the caller's ASSERT_NE end the test instead of crashing here.
  if (!screen) return nullptr;
  // The tick timer appears when the slide is over, so waiting for it finds the bar's start without
  // repeating the slide's length. The 2 s limit keeps a bar that never starts from hanging the
  // test.
  game.advanceUntil([screen] { return screen->isScheduled("progress_done"); }, 2);
  return screen;
}

}  // namespace

TEST(LoadingScreenStart, BarSlidesInThenFillsOnePercentEvery600msWithoutAnInterstitial) {
  std::unique_ptr<GameHarness> slot;
  GameHarness& game = *startWith(slot, AdMode::none);
  LoadingScreenStart* screen = untilBarStarts(game);
  ASSERT_NE(screen, nullptr);
  EXPECT_NEAR(game.time(), 0.5, 0.05);
  EXPECT_EQ(screen->progressBack->position(), (hop::Vec2{384, 296}));
  EXPECT_EQ(screen->progressCount, 0);
  // The percent label stays at scale 0 until the first tick gives it something to show.
  EXPECT_FLOAT_EQ(screen->percentLabel->scale(), 0);

  // Just past the first 0.6 s tick, with 0.01 s to spare for frame rounding.
  game.advance(0.61);
  EXPECT_EQ(screen->progressCount, 1);
  EXPECT_FLOAT_EQ(screen->progressBar->percentage(), 1);
  EXPECT_EQ(screen->percentLabel->string(), "1 %");
  EXPECT_FLOAT_EQ(screen->percentLabel->scale(), 1);

  // 100 ticks of 0.6 s: 60 s after the bar started.
  game.advance(59.9 - 0.61);
  // 59.9 s at 0.6 s a tick is 99.8, so 99 ticks have run and the hundredth is still to come.
  EXPECT_EQ(screen->progressCount, 99);
  EXPECT_EQ(game.runningScreenName(), "LoadingScreenStart");
  EXPECT_EQ(game.bridgeCount("AppOpenMethod"), 0);
  // This crosses 60 s. The hundredth tick brings the main screen and, with it, the single
  // AppOpenMethod call.
  game.advance(0.2);
  EXPECT_EQ(game.runningScreenName(), "MainScreen");
  EXPECT_EQ(game.bridgeCount("AppOpenMethod"), 1);
  // Run first, then replaced without a transition.
  const auto scenes = game.trace("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0].value("op", ""), "run");
  EXPECT_EQ(scenes[0].value("screen", ""), "LoadingScreenStart");
  EXPECT_EQ(scenes[1].value("op", ""), "replace");
  EXPECT_EQ(scenes[1].value("screen", ""), "MainScreen");
  EXPECT_FALSE(scenes[1].contains("fade"));
  // The interstitial was asked about once a second the whole time.
  EXPECT_NEAR(game.bridgeCount("isLoadinterstitialAd"), 60, 1);
}

TEST(LoadingScreenStart, SwitchesTo50msTicksAtTheFirstCheckThatSeesAnInterstitial) {
  struct Case {
    const char* name;
    double readyAfter;  // seconds after the bar started; < 0: ready from the start
    int countAtSwitch;  // percent reached when the pace changes
    double switchAt;    // the check that sees it
  };
  // The check runs once a second. An interstitial ready from the start is seen at 1.0 s, after the
  // one slow tick at 0.6 s. One ready at 3.2 s has missed the check at 3 s and is seen at 4.0 s,
  // when six slow ticks have run, the last at 3.6 s.
  const Case cases[] = {{"ready at once", -1, 1, 1.0}, {"ready after 3.2 s", 3.2, 6, 4.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<GameHarness> slot;
    GameHarness& game = *startWith(slot, c.readyAfter < 0 ? AdMode::ready : AdMode::none);
    LoadingScreenStart* screen = untilBarStarts(game);
    ASSERT_NE(screen, nullptr);
    const double start = game.time();
    if (c.readyAfter >= 0) {
      game.advance(c.readyAfter);
      game.host().setInterstitialReady(true);
    }
    // Measured from the bar's start, so both cases land 0.01 s after their check however far the
    // clock has already moved.
    game.advance(start + c.switchAt + 0.01 - game.time());
    EXPECT_EQ(screen->progressCount, c.countAtSwitch);
    // Once an interstitial is seen the once-a-second check has done its work and is unscheduled.
    EXPECT_FALSE(screen->isScheduled("AdLoad"));

    // At 50 ms a tick, the 99 percent left in the first case take 4.95 s and the 94 left in the
    // second take 4.7 s.
    const double rest = (100 - c.countAtSwitch) * LoadingScreenStart::kFastTick;
    game.advance(rest - 0.1);
    EXPECT_EQ(game.runningScreenName(), "LoadingScreenStart");
    // The screen pointer may be read here because the line above found the loading screen still
    // running; after the hand-over it may be gone.
    EXPECT_GT(screen->progressCount, 95);
    game.advance(0.15);
    EXPECT_EQ(game.runningScreenName(), "MainScreen");
    EXPECT_EQ(game.bridgeCount("AppOpenMethod"), 1);
  }
}

TEST(LoadingScreenStart, FirstStartIsRecordedAndLaterStartsAllowTheRatingRequest) {
  TempStore store;
  // The store file outlives the loop while each round builds and destroys its own game, so only
  // what was written to the file passes from one start to the next.
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    std::unique_ptr<GameHarness> slot;
    GameHarness& game = *startWith(slot, AdMode::ready, store.path());
    // The second start leaves this global true, so the third also shows that a launch puts it back
    // to false.
    EXPECT_FALSE(RateUsManage);
    // AdMode::ready keeps each start short: about 0.5 s of slide, 1 s to the first check and 4.95
    // s of fast ticks fit in the 10 s limit, where the slow pace needs 60 s.
    ASSERT_TRUE(game.advanceUntil([&] { return game.runningScreenName() == "MainScreen"; }, 10));
    EXPECT_TRUE(game.store().boolean(kFirstTimeRateUsKey));
    // The first start finds no record and only writes one; starts 2 and 3 find it.
    EXPECT_EQ(RateUsManage, start > 1);
  }
}

TEST(LoadingScreenStart, TouchesAndTheBackKeyDoNothing) {
  std::unique_ptr<GameHarness> slot;
  GameHarness& game = *startWith(slot, AdMode::none);
  LoadingScreenStart* screen = untilBarStarts(game);
  ASSERT_NE(screen, nullptr);
  const size_t calls = game.bridgeCalls().size();
  // Sound ids are handed out in order, so an unchanged next id means that no sound was started.
  const int sounds = game.nextSoundId();
  game.tapNode(screen->titleSprite);
  game.tapNode(screen->progressBack);
  game.drag({100, 100}, {600, 900}, 0.3);
  game.back();
  EXPECT_EQ(game.runningScreenName(), "LoadingScreenStart");
  EXPECT_FALSE(game.director().hasEnded());
  EXPECT_EQ(game.nextSoundId(), sounds);
  // The gestures take game time and the interstitial check keeps running, so its calls are the
  // ones allowed among the new entries.
  for (size_t i = calls; i < game.bridgeCalls().size(); ++i)
    EXPECT_EQ(game.bridgeCalls()[i].method, "isLoadinterstitialAd");
}

TEST(LoadingScreenStart, ClearsTheRewardListenerAndLaysOutForTheTallScreen) {
  struct Case {
    hop::Size window;
    float scaleX, scaleY;
    hop::Vec2 background;
  };
  // The long side is squeezed to 0.8 and the background sits in the middle of the design surface:
  // (384, 512) for 768 x 1024, and the two axes swapped for the wide window.
  const Case cases[] = {{{540, 960}, 1.0f, 0.8f, {384, 512}}, {{960, 540}, 0.8f, 1.0f, {512, 384}}};
  for (const Case& c : cases) {
    HarnessOptions options;
    options.window = c.window;
    GameHarness game(options);
    game.frames(1);
    auto* screen = game.runningScreen<LoadingScreenStart>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(screen->scaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(screen->scaleY(), c.scaleY);
    EXPECT_EQ(ToolPosI5, 120);
    EXPECT_EQ(BtnPosI5, 120);
    EXPECT_EQ(screen->background->position(), c.background);
    // The title jumps around a base of 120 + 550 = 670, so the tolerance has to cover the height
    // of the jump.
    EXPECT_NEAR(screen->titleSprite->position().y, 120 + 550, 40);  // jumping in place
    // The listener is a global that the character selection points at itself, so a value left over
    // could refer to a screen that no longer exists.
    EXPECT_EQ(plexoraRewardListener, nullptr);
  }
}
