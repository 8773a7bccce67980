// The level map: grid and intro, new-level tags, choosing a level, the thumb, the back key.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "hop/director.h"
#include "hop/scroll_view.h"
#include "hop/sprite.h"
#include "hop/store.h"
#include "hop/ui_button.h"
#include "menus/level_screen.h"
#include "menus_support.h"

using menus_test::adCallsSince;
using menus_test::levelOpenings;
using Strings = std::vector<std::string>;

namespace {
LevelScreen* readyMap(GameHarness& game) {
  LevelScreen* s = menus_test::open<LevelScreen>(game, &LevelScreen::createScene);
  game.advance(2.6);
  return s;
}
}  // namespace

TEST(LevelScreen, GridOfTwoColumnsScrollsFromTheBottomToTheTopBeforeItTakesTouches) {
  GameHarness game;
  LevelScreen* s = menus_test::open<LevelScreen>(game, &LevelScreen::createScene);
  ASSERT_TRUE(s);
  EXPECT_EQ(ToolPosI5, 130);
  EXPECT_EQ(s->levelButtons[1]->position(), hop::Vec2(210, 1706.5f));
  EXPECT_EQ(s->levelButtons[2]->position(), hop::Vec2(558, 1706.5f));
  EXPECT_EQ(s->levelButtons[8]->position(), hop::Vec2(558, 635.5f));
  EXPECT_EQ(s->levelButtons[9]->position(), hop::Vec2(210, 278.5f));
  EXPECT_EQ(s->levelScroll->innerContainerSize(), hop::Size(768, 1885));
  EXPECT_FALSE(s->levelScroll->isEnabled());
  EXPECT_NEAR(s->levelScroll->scrolledPercentVertical(), 100, 0.01);

  game.advance(0.45);
  EXPECT_NEAR(s->levelScroll->scrolledPercentVertical(), 100, 0.01);
  game.tapNode(s->levelButtons[9]);  // on screen, but not yet enabled
  EXPECT_EQ(LEVEL_NO, 0);
  game.advance(2.0);
  EXPECT_NEAR(s->levelScroll->scrolledPercentVertical(), 0, 0.01);
  EXPECT_FALSE(s->levelScroll->isEnabled());
  game.advance(0.1);
  EXPECT_TRUE(s->levelScroll->isEnabled());
}

TEST(LevelScreen, NewTagsOnAFreshStoreAndAfterOneLevelWasOpened) {
  GameHarness game;
  LevelScreen* s = readyMap(game);
  for (int n = 1; n <= 9; ++n) EXPECT_TRUE(s->newTags[n]->isVisible()) << n;

  game.tapNode(s->levelButtons[4]);
  EXPECT_EQ(game.store().integer("LevelPlay4"), 1);
  EXPECT_EQ(LevelValue[4], 1);

  s = menus_test::open<LevelScreen>(game, &LevelScreen::createScene);
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(s->newTags[n]->isVisible(), n != 4) << n;
}

TEST(LevelScreen, TwoQuickPressesOpenOnlyTheFirstLevel) {
  GameHarness game;
  LevelScreen* s = readyMap(game);
  const std::size_t from = game.bridgeCalls().size();
  const hop::Vec2 first = GameHarness::worldCentre(s->levelButtons[1]);
  const hop::Vec2 second = GameHarness::worldCentre(s->levelButtons[2]);
  const hop::Vec2 third = GameHarness::worldCentre(s->levelButtons[3]);  // the map may be gone below
  game.press(first);
  game.release(first);
  game.press(second);
  game.release(second);
  game.frames(3);
  game.tap(third);  // after the first frame, too

  EXPECT_EQ(LEVEL_NO, 1);
  EXPECT_EQ(game.store().integer("LevelPlay1"), 1);
  EXPECT_EQ(game.store().integer("LevelPlay2"), 0);
  EXPECT_EQ(game.store().integer("LevelPlay3"), 0);
  EXPECT_EQ(adCallsSince(game, from), (Strings{"interstitialAd", "bannerAdTop", "hideNativeAds", "rectangleBannerHide"}));
  EXPECT_EQ(levelOpenings(game, 1), 1);
  EXPECT_EQ(levelOpenings(game, 2) + levelOpenings(game, 3), 0);
}

TEST(LevelScreen, ThumbStaysOnItsTrackWhenTheGridBouncesPastEitherEnd) {
  GameHarness game;
  LevelScreen* s = readyMap(game);
  EXPECT_FLOAT_EQ(s->scrollThumb->positionY(), 486);
  float low = 1e9f, high = -1e9f;
  const auto watch = [&] {
    low = std::min(low, s->scrollThumb->positionY());
    high = std::max(high, s->scrollThumb->positionY());
    return false;
  };
  const hop::Vec2 centre = GameHarness::worldCentre(s->levelScroll);
  // Pull down past the top, then fling up past the bottom, and let it spring back.
  game.press(centre);
  for (int i = 1; i <= 30; ++i) {
    game.move(centre + hop::Vec2(0, -12.0f * i));
    game.frames(1);
    watch();
  }
  game.release(centre + hop::Vec2(0, -360));
  game.advanceUntil(watch, 2);
  for (int k = 0; k < 3; ++k) {
    game.press(centre + hop::Vec2(0, -300));
    for (int i = 1; i <= 10; ++i) {
      game.move(centre + hop::Vec2(0, -300 + 70.0f * i));
      game.frames(1);
      watch();
    }
    game.release(centre + hop::Vec2(0, 400));
    game.advanceUntil(watch, 0.5);
  }
  game.advanceUntil(watch, 3);
  EXPECT_GE(low, 176);
  EXPECT_LE(high, 486);
  EXPECT_NEAR(s->levelScroll->scrolledPercentVertical(), 100, 0.5);
  EXPECT_NEAR(s->scrollThumb->positionY(), 177, 1.6);
  EXPECT_FLOAT_EQ(s->scrollThumb->positionX(), 715);
}

TEST(LevelScreen, BackKeyPushesANewCharacterSelection) {
  GameHarness game;
  readyMap(game);
  const int depth = game.director().sceneStackDepth();
  const std::size_t from = game.bridgeCalls().size();
  game.back();
  game.frames(1);
  EXPECT_EQ(adCallsSince(game, from).at(0), "hideNativeAds");
  EXPECT_EQ(adCallsSince(game, from).at(1), "rectangleBannerHide");
  EXPECT_EQ(game.runningScreenName(), "CharSelection");
  EXPECT_EQ(menus_test::sceneRequests(game, "push", "CharSelection"), 1);
  // Nothing pops back to the map under it: it is let go, and the stack stays as deep.
  EXPECT_EQ(game.director().sceneStackDepth(), depth);
}
