// The exit popup and the play-area popup, pushed over a running level.
#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "app/globals.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/null_backend.h"
#include "hop/scroll_view.h"
#include "hop/sprite.h"
#include "hop/store.h"
#include "hop/ui_button.h"
#include "menus/ad_popup.h"
#include "menus/play_area_new_screen.h"
#include "menus/video_channel.h"
#include "menus_support.h"

using menus_test::adCallsSince;
using menus_test::levelOpenings;
using Strings = std::vector<std::string>;

namespace {
// A stand-in level with a looping tool sound, as it is when its level button or back key has
// paused every sound; `levelLoop` is that sound's id.
struct LevelBelow {
  explicit LevelBelow(GameHarness& game) {
    game.director().replaceScene(hop::Scene::create());
    game.frames(1);
    levelLoop = game.audio().play("ZNV_280721_Tool.mp3", true, 1.0f);
    music = soundID;
    depth = game.director().sceneStackDepth();
  }
  int levelLoop = 0, music = 0, depth = 0;
};

int popRequests(const GameHarness& game) {
  int n = 0;
  for (const auto& line : game.trace("scene")) n += line.value("op", "") == "pop";
  return n;
}

hop::SoundStatus status(GameHarness& game, int id) { return game.audio().state(id)->status; }

Ad_Popup* pushExitPopup(GameHarness& game) {
  game.audio().pauseAll();
  return menus_test::push<Ad_Popup>(game, &Ad_Popup::createScene);
}
}  // namespace

TEST(AdPopup, YesRestartsTheMusicAtTheSoundSwitchVolumeAndOpensTheLevelMap) {
  for (int music : {1, 0}) {
    SCOPED_TRACE(music);
    GameHarness game;
    MUSIC = music;
    LevelBelow level(game);
    Ad_Popup* popup = pushExitPopup(game);
    ASSERT_TRUE(popup);
    const std::size_t from = game.bridgeCalls().size();
    const int firstSound = game.nextSoundId();
    const hop::Vec2 no = GameHarness::worldCentre(popup->noButton);
    game.tapNode(popup->yesButton);
    const Strings calls = adCallsSince(game, from);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(Strings(calls.begin(), calls.begin() + 3), (Strings{"rectangleBannerHide", "interstitialAd", "hideIconAd"}));
    EXPECT_EQ(status(game, level.levelLoop), hop::SoundStatus::stopped);
    EXPECT_EQ(status(game, level.music), hop::SoundStatus::stopped);
    ASSERT_NE(soundID, level.music);
    const auto restarted = game.audio().state(soundID);
    EXPECT_EQ(restarted->file, AppDelegate::kBackgroundMusic);
    EXPECT_TRUE(restarted->loop);
    EXPECT_FLOAT_EQ(restarted->volume, static_cast<float>(music));
    EXPECT_EQ(restarted->status, hop::SoundStatus::playing);
    const Strings expected = music ? Strings{AppDelegate::kBackgroundMusic, "Other button.mp3"}
                                   : Strings{AppDelegate::kBackgroundMusic};
    EXPECT_EQ(game.soundsSince(firstSound), expected);
    EXPECT_EQ(menus_test::sceneRequests(game, "replace", "LevelScreen"), 1);
    EXPECT_DOUBLE_EQ(menus_test::lastFade(game), 0.5);
    game.tap(no);  // on its way out: no second answer
    EXPECT_EQ(popRequests(game), 0);
    game.advance(0.6);
    EXPECT_EQ(game.runningScreenName(), "LevelScreen");
    // The map never pops back to the level below: it is let go (a long session keeps a short stack).
    EXPECT_EQ(game.director().sceneStackDepth(), level.depth);
  }
}

TEST(AdPopup, NoAndTheBackKeyResumeTheSoundsAndPopOnce) {
  for (bool viaBack : {false, true}) {
    SCOPED_TRACE(viaBack);
    GameHarness game;
    LevelBelow level(game);
    Ad_Popup* popup = pushExitPopup(game);
    EXPECT_EQ(status(game, level.levelLoop), hop::SoundStatus::paused);
    const std::size_t from = game.bridgeCalls().size();
    if (viaBack) {
      // Two presses within one frame: the level below must not be popped as well.
      game.engine().input().keyReleased(hop::keys::back);
      game.back();
      EXPECT_EQ(adCallsSince(game, from), (Strings{"hideIconAd", "rectangleBannerHide", "bannerAdTop"}));
    } else {
      game.tapNode(popup->noButton);
      EXPECT_EQ(adCallsSince(game, from), (Strings{"rectangleBannerHide", "bannerAdTop", "hideIconAd"}));
    }
    EXPECT_EQ(status(game, level.levelLoop), hop::SoundStatus::playing);
    EXPECT_EQ(status(game, level.music), hop::SoundStatus::playing);
    EXPECT_EQ(popRequests(game), 1);
    game.frames(1);
    EXPECT_EQ(game.director().sceneStackDepth(), level.depth);
  }
}

TEST(AdPopup, StripLevelOpensWithTheSoundsStillPaused) {
  GameHarness game;
  LevelBelow level(game);
  game.store().setInteger("LevelPlay1", 2);
  Ad_Popup* popup = pushExitPopup(game);
  EXPECT_EQ(popup->levelButtons[1]->position(), hop::Vec2(150 + 296 * 8, 125));
  EXPECT_EQ(popup->levelButtons[2]->position(), hop::Vec2(150, 125));
  EXPECT_FLOAT_EQ(popup->levelButtons[2]->scale(), 1.0f);
  game.advance(2.6);
  const std::size_t from = game.bridgeCalls().size();
  const hop::Vec2 other = GameHarness::worldCentre(popup->levelButtons[2]);  // the popup may be gone below
  game.tapNode(popup->levelButtons[3]);
  game.tap(other);
  EXPECT_EQ(adCallsSince(game, from), (Strings{"interstitialAd", "hideIconAd", "rectangleBannerHide", "bannerAdTop"}));
  EXPECT_EQ(game.store().integer("LevelPlay3"), 1);
  EXPECT_EQ(game.store().integer("LevelPlay2"), 0);
  EXPECT_EQ(levelOpenings(game, 3), 0);
  game.advance(0.15);
  EXPECT_EQ(LEVEL_NO, 3);
  EXPECT_EQ(levelOpenings(game, 3), 1);
  EXPECT_EQ(levelOpenings(game, 2), 0);
  EXPECT_EQ(status(game, level.levelLoop), hop::SoundStatus::paused);
  EXPECT_EQ(status(game, level.music), hop::SoundStatus::paused);
}

TEST(AdPopup, MoreGamesIgnoresASecondTapUntilItsPressAndFadeAreOver) {
  GameHarness game;
  LevelBelow level(game);
  Ad_Popup* popup = pushExitPopup(game);
  game.tapNode(popup->moreGamesButton);
  EXPECT_EQ(popup->moreGamesButton->opacity(), 254);
  game.advance(0.9);
  game.tapNode(popup->moreGamesButton);
  EXPECT_EQ(game.bridgeCount("moreApps"), 1);
  // The 1 s fade back runs beside the 0.7 s press, not after it.
  game.advance(0.2);
  EXPECT_EQ(popup->moreGamesButton->opacity(), 255);
  game.tapNode(popup->moreGamesButton);
  EXPECT_EQ(game.bridgeCount("moreApps"), 2);
}

namespace {
PlayArea_NewScreen* pushPlayArea(GameHarness& game) {
  return menus_test::push<PlayArea_NewScreen>(game, &PlayArea_NewScreen::createScene);
}

// Levels in the grid, read row by row from the top left.
std::vector<int> gridOrder(const PlayArea_NewScreen* s) {
  const auto slots = PlayArea_NewScreen::slotPositions();
  std::vector<int> order;
  for (const hop::Vec2& slot : slots)
    for (int n = 1; n <= 9; ++n)
      if (s->levelButtons[n]->position() == slot) order.push_back(n);
  return order;
}
}  // namespace

TEST(PlayAreaNewScreen, PausesTheSoundsAndShowsTheGridLeastPlayedFirst) {
  struct Case {
    std::vector<int> played;
    std::vector<int> order;
  };
  const Case cases[] = {{{}, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {{1, 5}, {2, 3, 4, 6, 7, 8, 9, 1, 5}}};
  for (const Case& c : cases) {
    GameHarness game;
    LevelBelow level(game);
    for (int n : c.played) game.store().setInteger(levelPlayKey(n), 3);
    const std::size_t from = game.bridgeCalls().size();
    PlayArea_NewScreen* s = pushPlayArea(game);
    EXPECT_EQ(adCallsSince(game, from).at(0), "hideBanner");
    EXPECT_EQ(status(game, level.levelLoop), hop::SoundStatus::paused);
    EXPECT_EQ(status(game, level.music), hop::SoundStatus::paused);
    EXPECT_EQ(gridOrder(s), c.order);
    EXPECT_EQ(PlayArea_NewScreen::slotPositions()[0], hop::Vec2(132, 510.5f));
    EXPECT_EQ(PlayArea_NewScreen::slotPositions()[8], hop::Vec2(552, 103.5f));
  }
}

TEST(PlayAreaNewScreen, AChosenLevelStartsWithEverySoundStopped) {
  GameHarness game;
  LevelBelow level(game);
  PlayArea_NewScreen* s = pushPlayArea(game);
  const std::size_t from = game.bridgeCalls().size();
  game.tapNode(s->levelButtons[4]);
  EXPECT_EQ(LEVEL_NO, 4);
  EXPECT_EQ(status(game, level.levelLoop), hop::SoundStatus::stopped);
  EXPECT_EQ(status(game, level.music), hop::SoundStatus::stopped);
  EXPECT_EQ(adCallsSince(game, from), (Strings{"hideIconAd", "bannerAdTop", "interstitialAd"}));
  EXPECT_EQ(game.store().integer("LevelPlay4"), 1);
  EXPECT_EQ(LevelValue[4], 1);
  EXPECT_EQ(levelOpenings(game, 4), 1);
}

TEST(PlayAreaNewScreen, CloseResumesTheSoundsAndPopsWhileTheBackKeyDoesNothing) {
  GameHarness game;
  LevelBelow level(game);
  PlayArea_NewScreen* s = pushPlayArea(game);
  game.back();
  game.frames(1);
  EXPECT_EQ(game.runningScreenName(), "PlayArea_NewScreen");
  EXPECT_EQ(status(game, level.levelLoop), hop::SoundStatus::paused);

  const std::size_t from = game.bridgeCalls().size();
  game.tapNode(s->closeButton);
  EXPECT_EQ(adCallsSince(game, from), (Strings{"bannerAdTop", "hideIconAd"}));
  EXPECT_EQ(status(game, level.levelLoop), hop::SoundStatus::playing);
  game.frames(1);
  EXPECT_EQ(game.director().sceneStackDepth(), level.depth);
}

TEST(PlayAreaNewScreen, VideoButtonOpensTheChannelPageThroughThePlatform) {
  GameHarness game;
  MUSIC = 0;
  LevelBelow level(game);
  PlayArea_NewScreen* s = pushPlayArea(game);
  const int firstSound = game.nextSoundId();
  game.tapNode(s->videoButton);
  auto& backend = static_cast<hop::NullBackend&>(game.engine().backend());
  EXPECT_EQ(backend.urlsOpened, 1);
  EXPECT_EQ(backend.lastURL, videoChannelUrl());
  // Started at the sound switch's volume, also when it is off.
  ASSERT_EQ(game.soundsSince(firstSound), Strings{"tapbutton.mp3"});
  EXPECT_FLOAT_EQ(game.audio().state(firstSound)->volume, 0);
}

TEST(PlayAreaNewScreen, ThumbStaysOnItsTrackWhileTheGridOnlyBounces) {
  GameHarness game;
  LevelBelow level(game);
  PlayArea_NewScreen* s = pushPlayArea(game);
  float low = 1e9f, high = -1e9f, pulled = 0;
  const hop::Vec2 centre = GameHarness::worldCentre(s->levelScroll);
  for (float dy : {-400.0f, 400.0f}) {
    game.press(centre);
    for (int i = 1; i <= 20; ++i) {
      game.move(centre + hop::Vec2(0, dy * i / 20));
      game.frames(1);
      low = std::min(low, s->scrollThumb->positionY());
      high = std::max(high, s->scrollThumb->positionY());
      pulled = std::max(pulled, std::fabs(s->levelScroll->innerContainerPosition().y));
    }
    game.release(centre + hop::Vec2(0, dy));
    game.advanceUntil([&] {
      low = std::min(low, s->scrollThumb->positionY());
      high = std::max(high, s->scrollThumb->positionY());
      return false;
    }, 1.5);
  }
  EXPECT_GE(low, 340);
  EXPECT_LE(high, 646);
  EXPECT_GT(pulled, 20);  // it did bounce
  EXPECT_FLOAT_EQ(s->levelScroll->innerContainerPosition().y, 0);  // and came back
  EXPECT_EQ(gridOrder(s), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}
