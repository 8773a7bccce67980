// The driver with its players on the game itself: each level played from its start to the
// level-complete screen in every layout the game runs in, and the lists of levels it accepts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "activities/bath/view2.h"
#include "activities/room_cleaning/view1.h"
#include "autoplay/autoplay.h"
#include "flow/level_table.h"
#include "game_harness.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "input_sink.h"
#include "minigames/bush_tap/mini_game3.h"
#include "minigames/lane_runner/mini_game2.h"

namespace {

struct HarnessInput final : InputSink {
  GameHarness& game;
  explicit HarnessInput(GameHarness& g) : game(g) {}
  void touchBegan(hop::Vec2 p) override { game.press(p); }
  void touchMoved(hop::Vec2 p) override { game.move(p); }
  void touchEnded(hop::Vec2 p) override { game.release(p); }
  void back() override { game.back(); }
};

std::string readAll(std::FILE* f) {
  std::rewind(f);
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, f)) text += buffer;
  return text;
}

struct Played {
  std::string said;  // the driver's lines
  bool finished = false;
  int exitCode = -1;
};

// Opens the scene `create` makes in `game` and lets a driver asked for `level` play it, for at
// most 200 game seconds.
Played play(GameHarness& game, hop::Scene* (*create)(), int level) {
  game.frames(1);
  game.director().replaceScene(create());
  game.frames(1);
  std::FILE* out = std::tmpfile();
  if (out == nullptr) {
    ADD_FAILURE() << "no temporary file for the driver's lines";
    return {};
  }
  AutoplayDriver driver({level}, out);
  HarnessInput input(game);
  for (int f = 0; f < 200 * 60 && !driver.finished(); ++f) {
    driver.frame(game.engine(), input);
    game.frames(1);
  }
  Played run{readAll(out), driver.finished(), driver.exitCode()};
  std::fclose(out);
  return run;
}

}  // namespace

TEST(LevelPlayers, EachLevelIsPlayedToItsNextInEveryLayout) {
  struct Layout {
    hop::Platform platform;
    hop::Size window;
  };
  struct Level {
    int number;
    hop::Scene* (*create)();
  };
  for (const Level& level : {Level{1, &View1::createScene}, Level{2, &View2::createScene}})
    for (const Layout& l : {Layout{hop::Platform::android, {540, 960}}, Layout{hop::Platform::android, {720, 1600}},
                            Layout{hop::Platform::linux, {768, 1024}}, Layout{hop::Platform::linux, {1024, 768}}}) {
      HarnessOptions options;
      options.platform = l.platform;
      options.window = l.window;
      GameHarness game(options);
      const Played run = play(game, level.create, level.number);
      const std::string where = "level " + std::to_string(level.number) + ", " + std::to_string(l.window.width) +
                                "x" + std::to_string(l.window.height);
      EXPECT_NE(run.said.find("level " + std::to_string(level.number) + " (View" + std::to_string(level.number) +
                              "): complete, Next pressed"),
                std::string::npos)
          << where << "\n" << run.said;
      // The run ends on the level-complete screen, or on the level it opens by itself when its bar
      // is full, if that one is built.
      const std::string after = game.runningScreenName();
      const char* following = levelScreenName(level.number + 1);
      EXPECT_TRUE(after == "LoadingScreen_Complete" || (following && after == following)) << where << ": " << after;
      EXPECT_TRUE(run.finished) << where;
      EXPECT_EQ(run.exitCode, 0) << where;
    }
}

// Level 8 ends with the fall into a hole: its player collects carrots, falls and takes the fail
// popup's Next, in every layout.
TEST(LevelPlayers, TheLaneRunnerIsPlayedToItsFallAndItsNextInEveryLayout) {
  for (hop::Size window : {hop::Size{540, 960}, hop::Size{720, 1600}, hop::Size{768, 1024}, hop::Size{1024, 768}}) {
    const std::string where = std::to_string(window.width) + "x" + std::to_string(window.height);
    HarnessOptions options;
    options.platform = window.width == 720 ? hop::Platform::android : hop::Platform::linux;
    options.window = window;
    GameHarness game(options);
    const Played run = play(game, &MiniGame2::createScene, 8);
    EXPECT_NE(run.said.find("level 8 (MiniGame2): fell in with"), std::string::npos) << where << "\n" << run.said;
    EXPECT_EQ(run.said.find("fell in with 0 carrots"), std::string::npos) << where << "\n" << run.said;
    // Next leads to the level-complete screen, which opens level 9 on its own once its bar is full
    // (the run ends there, level 8 being the last one asked for).
    const std::string screen = game.runningScreenName();
    EXPECT_TRUE(screen == "LoadingScreen_Complete" || screen == "MiniGame3") << where << ": " << screen;
    EXPECT_TRUE(run.finished) << where;
    EXPECT_EQ(run.exitCode, 0) << where;
  }
}

// The headless game skips drawing: nothing the game or its player does may hang on the draw pass
// (a pose, a picture, a text measured only when drawn). Level 9 makes skeletons, particles and
// counters as it runs.
TEST(LevelPlayers, ALevelPlaysTheSameWhetherItsFramesAreDrawnOrNot) {
  std::vector<std::string> traces[2];
  for (bool draws : {true, false}) {
    HarnessOptions options;
    options.draws = draws;
    GameHarness game(options);
    const Played run = play(game, &MiniGame3::createScene, 9);
    EXPECT_TRUE(run.finished) << "draws " << draws;
    EXPECT_EQ(run.exitCode, 0) << "draws " << draws;
    traces[draws] = game.traceLines();
  }
  EXPECT_GT(traces[1].size(), 100u);
  EXPECT_EQ(traces[0], traces[1]);
}

TEST(LevelPlayers, LevelListsAreReadAsWrittenAndWrongOnesAreRefused) {
  struct Case {
    const char* text;
    std::vector<int> levels;  // empty: refused
  };
  for (const Case& k : {Case{"", {1, 2, 3, 4, 5, 6, 7, 8, 9}}, Case{"3", {3}}, Case{"1-9", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                        Case{"1,4-6", {1, 4, 5, 6}}, Case{"6,2,2", {2, 6}}, Case{"0", {}}, Case{"10", {}},
                        Case{"3-1", {}}, Case{"x", {}}, Case{"1-", {}}, Case{"2,,3", {}}, Case{"1-3x", {}}}) {
    std::string error;
    const auto levels = AutoplayDriver::parseLevels(k.text, &error);
    if (k.levels.empty()) {
      EXPECT_FALSE(levels) << k.text;
      EXPECT_FALSE(error.empty()) << k.text;
    } else {
      ASSERT_TRUE(levels) << k.text << ": " << error;
      EXPECT_EQ(*levels, k.levels) << k.text;
    }
  }
}
