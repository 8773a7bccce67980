// The level-complete screen: its strip in least-played-first order, the bar and its timing, the
// rating request, Open_Level for each kind of LEVEL_NO, the strip's own choice, the back key.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "hop/director.h"
#include "hop/label.h"
#include "hop/progress_bar.h"
#include "hop/scroll_view.h"
#include "hop/sprite.h"
#include "hop/store.h"
#include "hop/ui_button.h"
#include "menus/loading_screen_complete.h"
#include "menus_support.h"

using menus_test::adCallsSince;
using menus_test::levelOpenings;
using Strings = std::vector<std::string>;

namespace {
LoadingScreen_Complete* openComplete(GameHarness& game) {
  return menus_test::open<LoadingScreen_Complete>(game, &LoadingScreen_Complete::createScene);
}

// Levels from left to right.
std::vector<int> stripOrder(const LoadingScreen_Complete* s) {
  std::vector<std::pair<float, int>> at;
  for (int n = 1; n <= 9; ++n) at.push_back({s->levelButtons[n]->positionX(), n});
  std::sort(at.begin(), at.end());
  std::vector<int> order;
  for (const auto& [x, n] : at) order.push_back(n);
  return order;
}
}  // namespace

TEST(LoadingScreenComplete, StripShowsTheLeastPlayedLevelsFirst) {
  struct Case {
    std::vector<int> played;  // levels played once each
    std::vector<int> order;
  };
  const Case cases[] = {
      {{}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {{1, 2}, {3, 4, 5, 6, 7, 8, 9, 1, 2}},
  };
  for (const Case& c : cases) {
    GameHarness game;
    for (int n : c.played) game.store().setInteger(levelPlayKey(n), 1);
    LoadingScreen_Complete* s = openComplete(game);
    EXPECT_EQ(stripOrder(s), c.order);
    for (int t = 0; t < 9; ++t) {
      EXPECT_EQ(s->levelButtons[c.order[t]]->position(), hop::Vec2(150.0f + 296 * t, 125)) << t;
      EXPECT_FLOAT_EQ(s->levelButtons[c.order[t]]->scale(), 0.9f);
    }
    for (int n = 1; n <= 9; ++n) {
      const bool played = std::find(c.played.begin(), c.played.end(), n) != c.played.end();
      EXPECT_EQ(s->newTags[n]->isVisible(), !played) << n;
    }
  }
}

TEST(LoadingScreenComplete, StripScrollsFromItsRightEndToItsLeftEndThenTakesTouches) {
  GameHarness game;
  LoadingScreen_Complete* s = openComplete(game);
  EXPECT_NEAR(s->levelScroll->scrolledPercentHorizontal(), 100, 0.01);
  EXPECT_FALSE(s->levelScroll->isEnabled());
  game.advance(0.45);
  EXPECT_NEAR(s->levelScroll->scrolledPercentHorizontal(), 100, 0.01);
  game.advance(1.95);
  EXPECT_FALSE(s->levelScroll->isEnabled());
  game.advance(0.2);
  EXPECT_NEAR(s->levelScroll->scrolledPercentHorizontal(), 0, 0.01);
  EXPECT_TRUE(s->levelScroll->isEnabled());
}

TEST(LoadingScreenComplete, BarFillsInAboutTenSecondsRaisesTheCounterAndOpensTheLevel) {
  GameHarness game;
  LEVEL_NO = 3;
  const std::size_t created = game.bridgeCalls().size();
  LoadingScreen_Complete* s = openComplete(game);
  const Strings creation = adCallsSince(game, created);
  ASSERT_GE(creation.size(), 3u);
  EXPECT_EQ(Strings(creation.begin(), creation.begin() + 3), (Strings{"hideBanner", "interstitialAd", "rectangleBannerHide"}));

  game.advance(0.65);
  EXPECT_FALSE(s->percentLabel->isVisible());
  EXPECT_FALSE(s->loadingAnim->isVisible());
  EXPECT_FLOAT_EQ(s->progressBar->percentage(), 0);
  game.advance(0.1);
  EXPECT_TRUE(s->percentLabel->isVisible());
  EXPECT_TRUE(s->loadingAnim->isVisible());

  ASSERT_TRUE(game.advanceUntil([&] { return s->progressBar->percentage() >= 100; }, 12));
  EXPECT_NEAR(game.time(), 10.7, 0.05);
  EXPECT_EQ(s->percentLabel->string(), "100%");
  EXPECT_EQ(game.store().integer("LevelPlay3"), 0);

  game.advance(0.15);
  EXPECT_EQ(game.store().integer("LevelPlay3"), 1);
  EXPECT_FALSE(s->percentLabel->isVisible());
  EXPECT_FALSE(s->loadingAnim->isVisible());
  EXPECT_EQ(levelOpenings(game, 3), 0);

  const std::size_t from = game.bridgeCalls().size();
  game.advance(0.5);
  EXPECT_EQ(levelOpenings(game, 3), 1);
  EXPECT_EQ(game.store().integer("LevelPlay3"), 1);
  const Strings opening = adCallsSince(game, from);
  ASSERT_GE(opening.size(), 4u);
  EXPECT_EQ(Strings(opening.begin(), opening.begin() + 4),
            (Strings{"hideNativeAds", "rectangleBannerHide", "hideIconAd", "bannerAdTop"}));
}

TEST(LoadingScreenComplete, PercentLabelIsRightAligned) {
  GameHarness game;
  LoadingScreen_Complete* s = openComplete(game);
  EXPECT_EQ(s->percentLabel->string(), "0%");
  game.advance(0.7 + 0.1 * 7 + 0.05);
  EXPECT_EQ(s->percentLabel->string(), "  7%");
}

TEST(LoadingScreenComplete, RatingIsAskedOnceAsTheBarPassesHalfwayOnlyWhenAllowed) {
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    GameHarness game;
    RateUsManage = allowed;
    LoadingScreen_Complete* s = openComplete(game);
    game.advance(5.75);
    EXPECT_EQ(game.bridgeCount("Review_Popup"), 0);
    EXPECT_LE(s->progressBar->percentage(), 51);
    game.advance(0.3);
    EXPECT_EQ(game.bridgeCount("Review_Popup"), allowed ? 1 : 0);
    game.advance(5.0);
    EXPECT_EQ(game.bridgeCount("Review_Popup"), allowed ? 1 : 0);
  }
}

TEST(LoadingScreenComplete, OpenLevelByLevelNumber) {
  struct Case {
    int level;
    const char* screen;  // nullptr: a level, or nothing for 11
    bool adCalls;
  };
  const Case cases[] = {{0, "MainScreen", false}, {10, "LevelScreen", true}, {11, nullptr, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    GameHarness game;
    LEVEL_NO = c.level;
    openComplete(game);
    game.advance(11.0);
    const std::size_t from = game.bridgeCalls().size();
    const std::size_t scenes = game.trace("scene").size();
    game.advance(0.4);
    const Strings calls = adCallsSince(game, from);
    if (c.adCalls) {
      ASSERT_GE(calls.size(), 4u);
      EXPECT_EQ(Strings(calls.begin(), calls.begin() + 4),
                (Strings{"hideNativeAds", "rectangleBannerHide", "hideIconAd", "bannerAdTop"}));
    } else {
      // Only what the main screen itself asks for when it is created.
      for (const char* ad : {"hideNativeAds", "rectangleBannerHide", "bannerAdTop", "interstitialAd"})
        EXPECT_EQ(std::count(calls.begin(), calls.end(), ad), 0) << ad;
    }
    const auto switches = game.trace("scene");
    if (c.screen) {
      ASSERT_EQ(switches.size(), scenes + 1);
      EXPECT_EQ(switches.back().value("screen", ""), c.screen);
      EXPECT_DOUBLE_EQ(switches.back().value("fade", -1.0), c.level == 0 ? 0.5 : 0);
    } else {
      EXPECT_EQ(switches.size(), scenes);
    }
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(game.store().integer(levelPlayKey(n)), 0);
  }
}

TEST(LoadingScreenComplete, ChoosingAStripLevelOpensItAtOnceInsteadOfLevelNo) {
  GameHarness game;
  LEVEL_NO = 3;
  LoadingScreen_Complete* s = openComplete(game);
  game.advance(2.6);
  const std::size_t from = game.bridgeCalls().size();
  const hop::Vec2 other = GameHarness::worldCentre(s->levelButtons[1]);  // the screen may be gone below
  game.tapNode(s->levelButtons[2]);
  game.tap(other);
  EXPECT_EQ(adCallsSince(game, from),
            (Strings{"hideNativeAds", "interstitialAd", "rectangleBannerHide", "hideIconAd", "bannerAdTop"}));
  EXPECT_EQ(game.store().integer("LevelPlay2"), 1);
  EXPECT_EQ(game.store().integer("LevelPlay1"), 0);
  EXPECT_EQ(LEVEL_NO, 2);
  EXPECT_EQ(levelOpenings(game, 2), 1);
  EXPECT_DOUBLE_EQ(menus_test::lastFade(game), -1);
  game.frames(1);
  if (game.runningScreenName() == "LoadingScreen_Complete") {
    // The level is not built yet: the bar must not go on and count or open level 3.
    game.advance(11);
    EXPECT_EQ(game.store().integer("LevelPlay3"), 0);
    EXPECT_EQ(levelOpenings(game, 3), 0);
  }
}

TEST(LoadingScreenComplete, BackKeyDoesNothing) {
  GameHarness game;
  openComplete(game);
  const int depth = game.director().sceneStackDepth();
  const std::size_t scenes = game.trace("scene").size();
  game.back();
  game.frames(2);
  EXPECT_EQ(game.runningScreenName(), "LoadingScreen_Complete");
  EXPECT_EQ(game.director().sceneStackDepth(), depth);
  EXPECT_EQ(game.trace("scene").size(), scenes);
}
