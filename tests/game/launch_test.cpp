// Launch: view, design surface, tall-layout flag, background music, first scene, and the
// background/foreground pair.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "game_harness.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "menus/loading_screen_start.h"

TEST(Launch, PortraitPhone) {
  GameHarness game;
  game.frames(1);
  EXPECT_EQ(game.director().designResolution(), (hop::Size{768, 1024}));
  EXPECT_EQ(WinSize, (hop::Size{540, 960}));
  EXPECT_EQ(ResolutionSize, WinSize);
  EXPECT_EQ(Device_Resosultion_Height, 960);
  EXPECT_TRUE(iPhone5);
  EXPECT_NE(game.runningScreen<LoadingScreenStart>(), nullptr);
  EXPECT_EQ(game.runningScreenName(), "LoadingScreenStart");
}
