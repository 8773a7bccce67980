// The screen and level tables: names, the fade into each level, and what an unknown entry does.
#include <gtest/gtest.h>

#include <string>

#include "game_harness.h"
#include "hop/director.h"
#include "hop/scene.h"
#include "flow/level_table.h"
#include "flow/screen_table.h"

// The first six levels, the views, open with no fade and the three mini-games with half a second.
// Names are compared as text, and the numbers just outside 1 to 9 must give a null name.
TEST(LevelTable, NumbersTheNineLevelsWithTheirFades) {
  const char* names[] = {"View1", "View2", "View3", "View4", "View5", "View6", "MiniGame1", "MiniGame2", "MiniGame3"};
  for (int level = 1; level <= 9; ++level) {
    SCOPED_TRACE(level);
    EXPECT_STREQ(levelScreenName(level), names[level - 1]);
    EXPECT_FLOAT_EQ(levelFade(level), level <= 6 ? 0.0f : 0.5f);
  }
  EXPECT_EQ(levelScreenName(0), nullptr);
  EXPECT_EQ(levelScreenName(10), nullptr);
}

TEST(LevelTable, EachLevelLeadsToTheNextAndTheLastToNone) {
  for (int level = 1; level <= 9; ++level) {
    SCOPED_TRACE(level);
    // Successor 0 means there is no next level, so 8 leads to 9 and 9 leads to 0.
    EXPECT_EQ(levelSuccessor(level), level < 9 ? level + 1 : 0);
    // The two lookups must undo each other: level 7 gives "MiniGame1", and that name must give 7
    // again.
    EXPECT_EQ(levelNumber(levelScreenName(level)), level);
  }
  for (int level : {0, 10, -1}) EXPECT_EQ(levelSuccessor(level), 0);
  EXPECT_EQ(levelNumber("MainScreen"), 0);
  EXPECT_EQ(levelNumber(""), 0);
}

TEST(LevelTable, AnUnknownLevelOpensNothingAndSaysSo) {
  GameHarness game;
  game.frames(1);
  for (int level : {0, 10, -3}) {
    SCOPED_TRACE(level);
    EXPECT_EQ(createLevelScene(level), nullptr);
    EXPECT_FALSE(replaceWithLevel(level));
  }
  // Three bad numbers, each through two calls, make six lines, so each call has to report its
  // failure exactly once.
  EXPECT_EQ(game.logCount("no such level"), 6);
  game.frames(1);
  // A frame is run first so that a scene change queued by mistake would show; the launch screen
  // must still be running.
  EXPECT_EQ(game.runningScreenName(), "LoadingScreenStart");
}

TEST(ScreenTable, NamesEveryScreenAndBuildsTheStartAndMainScreens) {
  GameHarness game;
  const std::pair<Screen, const char*> screens[] = {
      {Screen::LoadingScreenStart, "LoadingScreenStart"}, {Screen::MainScreen, "MainScreen"},
      {Screen::CharSelection, "CharSelection"},           {Screen::LevelScreen, "LevelScreen"},
      {Screen::LoadingScreen_Complete, "LoadingScreen_Complete"}, {Screen::Ad_Popup, "Ad_Popup"},
      {Screen::PlayArea_NewScreen, "PlayArea_NewScreen"}};
  for (const auto& [screen, name] : screens) EXPECT_STREQ(screenName(screen), name);
  for (Screen s : {Screen::LoadingScreenStart, Screen::MainScreen}) {
    hop::Scene* scene = createScreen(s);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->screenName(), screenName(s));
  }
  // 99 lies outside the named screens. The single log line also shows that the two real screens
  // above were built without complaint.
  EXPECT_EQ(createScreen(static_cast<Screen>(99)), nullptr);
  EXPECT_EQ(game.logCount("screen not built"), 1);
  game.frames(1);
}
