// Launch: view, design surface, tall-layout flag, background music, first scene; background and
// foreground; the banner check of the application delegate.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_delegate.h"
#include "app/globals.h"
#include "game_harness.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/layer.h"
#include "hop/sprite.h"
#include "menus/loading_screen_start.h"

// Each test builds its own GameHarness, moves it on by frames or by seconds of game time, and
// reads the outcome from the director, the audio engine, the bridge log and globals such as
// WinSize and soundID. The first test holds the launch back to see the state before it, while the
// others work on a game that is already launched. Because the globals outlive a harness, a start
// has to set them again, which the two-game test checks. The background tests go through the
// engine, and the banner check is called directly on a layer outside any scene.
TEST(Launch, SetsUpTheViewAndRunsTheStartLoadingScreen) {
  struct Case {
    hop::Platform platform;
    hop::Size window;
    hop::Size design;  // (0, 0): the engine's surface is left alone
    bool tall;
  };
  // The design surface follows the window's orientation: 540 x 960 gets 768 x 1024, 960 x 540 gets
  // 1024 x 768, and the square 600 x 600 gets neither. The tall flag depends on the platform as
  // well: the same 540 x 960 window expects true on Android and false on Linux.
  const Case cases[] = {
      {hop::Platform::android, {540, 960}, {768, 1024}, true},
      {hop::Platform::android, {960, 540}, {1024, 768}, true},
      {hop::Platform::ios, {640, 1136}, {768, 1024}, true},
      {hop::Platform::linux, {540, 960}, {768, 1024}, false},
      {hop::Platform::android, {600, 600}, {0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(hop::platformName(c.platform)) + " " + std::to_string(c.window.width) + "x" +
                 std::to_string(c.window.height));
    HarnessOptions options;
    options.platform = c.platform;
    options.window = c.window;
    // Launching by hand leaves a moment to read the engine's own surface, which the square case is
    // compared with.
    options.launch = false;
    GameHarness game(options);
    const hop::Size before = game.director().designResolution();
    ASSERT_TRUE(game.launch());
    game.frames(1);

    EXPECT_EQ(game.director().designResolution(), c.design.width > 0 ? c.design : before);
    // The globals keep the window's size, not the design size set on the director.
    EXPECT_EQ(WinSize, c.window);
    EXPECT_EQ(ResolutionSize, c.window);
    EXPECT_EQ(Device_Resosultion_Height, c.window.height);
    EXPECT_EQ(iPhone5, c.tall);
    EXPECT_FALSE(game.director().isDisplayStats());
    EXPECT_FLOAT_EQ(game.director().animationInterval(), 1.0f / 60);
    EXPECT_EQ(game.runningScreenName(), "LoadingScreenStart");

    // The music starts whatever the sound switch says, looping at full volume.
    ASSERT_EQ(game.soundIds(AppDelegate::kBackgroundMusic), std::vector<int>{soundID});
    const auto music = game.audio().state(soundID);
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 1.0f);
    EXPECT_EQ(music->status, hop::SoundStatus::playing);
  }
}

TEST(Launch, AsksForTheDrawingContextAttributes) {
  GameHarness game;
  const hop::ContextAttributes& a = game.app().contextAttributes();
  EXPECT_EQ(std::vector<int>({a.red, a.green, a.blue, a.alpha, a.depth, a.stencil, a.multisampling}),
            std::vector<int>({8, 8, 8, 8, 24, 8, 0}));
}

TEST(Launch, EveryStartBeginsWithTheStartValues) {
  TempStore store;
  {
    // The inner scope ends the first game before the second opens the same store file, as two
    // starts of the application would follow each other.
    HarnessOptions options;
    options.storePath = store.path();
    GameHarness game(options);
    // These are globals, so without a reset at launch the second game would still see 0 and 1.
    MUSIC = 0;
    CHARVID_CHECK[1] = 1;
  }
  HarnessOptions options;
  options.storePath = store.path();
  GameHarness game(options);
  EXPECT_EQ(MUSIC, 1);
  EXPECT_EQ(CHARVID_CHECK[1], 0);
}

TEST(Launch, BackgroundStopsTheFrameLoopAndNothingElse) {
  GameHarness game;
  game.advance(2);
  auto* screen = game.runningScreen<LoadingScreenStart>();
  ASSERT_NE(screen, nullptr);
  const hop::Vec2 title = screen->titleSprite->position();

  game.engine().enterBackground();
  game.advance(5);
  // The title is always in motion while frames run, so an exact match after 5 s means no action
  // was stepped.
  EXPECT_EQ(screen->titleSprite->position(), title);
  EXPECT_EQ(game.audio().state(soundID)->status, hop::SoundStatus::playing);

  game.engine().enterForeground();
  game.advance(0.5);
  EXPECT_NE(screen->titleSprite->position(), title);
  EXPECT_EQ(game.runningScreenName(), "LoadingScreenStart");
}

TEST(Launch, BackgroundWritesTheStoreThroughToItsFile) {
  // Declared before the harness, so it is destroyed only after the game that uses its path.
  TempStore store;
  HarnessOptions options;
  options.storePath = store.path();
  GameHarness game(options);
  game.store().setInteger("LevelPlay1", 3);
  const std::string wal = store.path() + "-wal";
  // The SQLite log must hold something first, or the zero below would prove nothing.
  ASSERT_GT(std::filesystem::file_size(wal), 0u);
  game.engine().enterBackground();
  // A zero size needs a truncating checkpoint; a plain one copies the pages but leaves the log
  // file at its length.
  EXPECT_EQ(std::filesystem::file_size(wal), 0u);  // everything moved into the database file
  game.engine().enterForeground();
}

// The banner check on a bare layer, with the screen height of the 540 x 960 view.
TEST(Launch, BannerCheckShrinksATallLayerOnceTheBannerHasAHeight) {
  HarnessOptions options;
  options.ads = AdMode::none;
  GameHarness game(options);
  hop::Layer* layer = hop::Layer::create();
  // No scene holds this layer, so the test keeps its own reference until the release at the end.
  layer->retain();

  // A layer at full height is not touched, and the bridge is not even asked for a height.
  layer->setScaleY(1.0f);
  AppDelegate::GetBannerHeight(layer);
  EXPECT_FLOAT_EQ(layer->scaleY(), 1.0f);
  EXPECT_EQ(layer->anchorPoint(), (hop::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(game.bridgeCount("bannerHeight"), 0);

  // 0.8 marks the tall layout. With no banner height yet the scale stays, but the layer is already
  // anchored at its bottom edge and raised to 100.
  layer->setScaleY(0.8f);
  AppDelegate::GetBannerHeight(layer);
  EXPECT_FLOAT_EQ(layer->scaleY(), 0.8f);
  EXPECT_EQ(layer->anchorPoint(), (hop::Vec2{0.5f, 0}));
  EXPECT_FLOAT_EQ(layer->positionY(), 100);

  game.host().setBannerHeight(96);
  AppDelegate::GetBannerHeight(layer);
  EXPECT_FLOAT_EQ(layer->scaleY(), 0.8f - 96.0f / 960);
  // 96 / 960 takes 0.1 off, giving 0.7. A repeated check must not take it off again and reach 0.6.
  AppDelegate::GetBannerHeight(layer);
  EXPECT_FLOAT_EQ(layer->scaleY(), 0.8f - 96.0f / 960);

  // Heights no banner can have leave the layer at 0.8 (not grown, flattened or upside down) and
  // the check running, so a sound height later still applies.
  for (int bogus : {-96, 768, 5000}) {
    SCOPED_TRACE("banner height " + std::to_string(bogus));
    // The round before ended at 0.7, so the tall scale is restored. Unchecked, -96 would give 0.9,
    // 768 would give 0 and 5000 about -4.4.
    layer->setScaleY(0.8f);
    game.host().setBannerHeight(bogus);
    AppDelegate::GetBannerHeight(layer);
    EXPECT_FLOAT_EQ(layer->scaleY(), 0.8f);
    game.host().setBannerHeight(96);
    AppDelegate::GetBannerHeight(layer);
    EXPECT_FLOAT_EQ(layer->scaleY(), 0.8f - 96.0f / 960);
  }

  // Without a known screen height the scale is kept rather than divided by zero.
  Device_Resosultion_Height = 0;
  // The host still reports 96 from the loop, so it is the zero screen height alone that keeps the
  // scale.
  layer->setScaleY(0.8f);
  AppDelegate::GetBannerHeight(layer);
  EXPECT_FLOAT_EQ(layer->scaleY(), 0.8f);
  layer->release();
}
