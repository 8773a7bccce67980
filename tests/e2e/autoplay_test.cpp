// The built-in player, run headless from launch: through the menus and the levels to the
// level-complete screen's full bar, checked on the trace the run writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace {

using nlohmann::json;

// Sounds started between two moments of game time, by file.
std::map<std::string, int> soundsBetween(const CliRun& run, double from, double to) {
  std::map<std::string, int> out;
  for (const json& l : run.trace("sound"))
    if (l.value("op", "") == "play" && l.value("t", 0.0) >= from && l.value("t", 0.0) <= to)
      ++out[l.value("file", "")];
  return out;
}

// The time of the first scene line that brings this screen, or -1.
double sceneTime(const CliRun& run, const std::string& screen) {
  for (const json& l : run.trace("scene"))
    if (l.value("screen", "") == screen) return l.value("t", 0.0);
  return -1;
}

}  // namespace

TEST(Autoplay, PlaysFromLaunchThroughLevelOneToTheFullBarOfTheLevelCompleteScreen) {
  TempDir dir;
  const CliRun run = runCli({"--headless", "--autoplay", "1", "--store", dir.file("store.sqlite"), "--trace", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

  // One line per milestone, in order.
  std::vector<std::string> milestones;
  for (const char* m : {"MainScreen", "unlocked by the reward video", "LevelScreen", "level 1 (View1) started",
                        "level 1 (View1): complete, Next pressed", "LoadingScreen_Complete",
                        "level-complete screen: bar at 100 %", "all levels played"})
    milestones.push_back(m);
  size_t at = 0;
  for (const std::string& m : milestones) {
    const size_t found = run.out.find(m, at);
    ASSERT_NE(found, std::string::npos) << "missing milestone: " << m << "\n" << run.out;
    at = found;
  }

  // The screens, in order; Next replaces the level through a 0.5 s fade, and the full bar opens
  // level 2, where the run ends.
  std::vector<std::string> screens;
  for (const json& l : run.trace("scene")) screens.push_back(l.value("screen", ""));
  EXPECT_EQ(screens, (std::vector<std::string>{"LoadingScreenStart", "MainScreen", "CharSelection", "LevelScreen",
                                               "View1", "LoadingScreen_Complete", "View2"}));
  const auto scenes = run.trace("scene");
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_DOUBLE_EQ(scenes[scenes.size() - 2].value("fade", 0.0), 0.5);

  const double levelStart = sceneTime(run, "View1");
  const double levelEnd = sceneTime(run, "LoadingScreen_Complete");
  ASSERT_GT(levelStart, 0);
  ASSERT_GT(levelEnd, levelStart);

  // Every step made its sounds: nine drops, a rub sound per rubbing step, two sprays, the slides
  // of the bucket, dustbin, bar and four tools, the celebration and the Next press.
  const auto sounds = soundsBetween(run, levelStart, levelEnd);
  auto count = [&](const std::string& file) { return sounds.count(file) ? sounds.at(file) : 0; };
  EXPECT_EQ(count("ZoomOut3.mp3"), 9);
  EXPECT_GE(count("Tap Button.mp3"), 9 + 4 + 1);
  EXPECT_GE(count("ZNV_280721_V1_Towelrub.mp3"), 3);
  EXPECT_EQ(count("ZNV_280721_V1SpraySFX.mp3"), 2);
  EXPECT_EQ(count("entry_sfx.mp3"), 9);
  EXPECT_EQ(count("exit_sfx.mp3"), 9);
  EXPECT_EQ(count("vac_snd_8.mp3") + count("vac_snd_9.mp3"), 1);
  EXPECT_EQ(count("Level Complete particle.mp3"), 1);
  EXPECT_EQ(count("Other button.mp3"), 1);  // Next

  // The celebration's burst, once, in the middle of the room.
  int bursts = 0;
  for (const json& l : run.trace("particles"))
    if (l.value("op", "") == "start" && l.value("file", "") == "FullSComp.plist") {
      ++bursts;
      EXPECT_NEAR(l.value("x", 0.0), 384, 0.5);
      EXPECT_GT(l.value("t", 0.0), levelStart);
      EXPECT_LT(l.value("t", 0.0), levelEnd);
    }
  EXPECT_EQ(bursts, 1);

  // Play counters: level 1 counted by the level map; the level-complete screen counts LEVEL_NO,
  // which Next set to 2, when its bar is full.
  std::map<std::string, int> counters;
  for (const json& l : run.trace("store"))
    if (l.value("op", "") == "set" && l.value("key", "").rfind("LevelPlay", 0) == 0)
      counters[l.value("key", "")] = l.value("value", 0);
  EXPECT_EQ(counters, (std::map<std::string, int>{{"LevelPlay1", 1}, {"LevelPlay2", 1}}));
}

TEST(Autoplay, PlaysTheBathFromLaunchToItsNext) {
  TempDir dir;
  const CliRun run = runCli({"--headless", "--autoplay", "2", "--store", dir.file("store.sqlite"), "--trace", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const size_t started = run.out.find("level 2 (View2) started");
  ASSERT_NE(started, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("level 2 (View2): complete, Next pressed", started), std::string::npos) << run.out;

  const double levelStart = sceneTime(run, "View2");
  const double levelEnd = sceneTime(run, "LoadingScreen_Complete");
  ASSERT_GT(levelStart, 0);
  ASSERT_GT(levelEnd, levelStart);

  // Cream six times, two showers turned on and off, the bar in and out for each rubbing step, the
  // bunny's jump and one celebration; Next led on to level 3.
  const auto sounds = soundsBetween(run, levelStart, levelEnd);
  auto count = [&](const std::string& file) { return sounds.count(file) ? sounds.at(file) : 0; };
  EXPECT_EQ(count("ZNV_280721_V2TubeCreamSFX.mp3"), 6);
  EXPECT_EQ(count("ZNV_280721_V2ShowerSFX.mp3"), 2);
  EXPECT_GE(count("ZNV_280721_V2SoapSFX.mp3"), 2);
  EXPECT_GE(count("ZNV_280721_V1_Towelrub.mp3"), 2);
  EXPECT_EQ(count("Level Complete particle.mp3"), 1);
  int jumps = 0;
  for (const json& l : run.trace("anim")) jumps += l.value("name", "") == "Jump_bath";
  EXPECT_EQ(jumps, 1);
  int bursts = 0;
  for (const json& l : run.trace("particles"))
    bursts += l.value("op", "") == "start" && l.value("file", "") == "FullSComp.plist";
  EXPECT_EQ(bursts, 1);
  int level3Counted = 0;
  for (const json& l : run.trace("store")) level3Counted += l.value("key", "") == "LevelPlay3" && l.value("op", "") == "set";
  EXPECT_EQ(level3Counted, 1);
}

TEST(Autoplay, LevelsThatAreNotBuiltAreSkippedAndBadListsAreRefused) {
  TempDir dir;
  const CliRun all = runCli({"--headless", "--autoplay", "1-9", "--store", dir.file("store.sqlite")});
  EXPECT_EQ(all.exitCode, 0) << all.out << all.err;
  EXPECT_NE(all.out.find("level 1 (View1): complete"), std::string::npos) << all.out;
  for (int n = 2; n <= 9; ++n) {
    // A level is either played or skipped with a line, never silently left out.
    const std::string level = "level " + std::to_string(n) + " (";
    EXPECT_NE(all.out.find(level), std::string::npos) << all.out;
  }

  for (const char* bad : {"0", "10", "3-1", "x", "1-"}) {
    const CliRun run = runCli({"--headless", "--autoplay", bad, "--store", dir.file("bad.sqlite")});
    EXPECT_EQ(run.exitCode, 2) << bad;
    EXPECT_NE(run.err.find("--autoplay"), std::string::npos) << bad << ": " << run.err;
  }
}

TEST(Autoplay, WithoutRewardVideosItTakesTheFreeCharacter) {
  TempDir dir;
  const CliRun run = runCli({"--headless", "--autoplay", "1", "--ads", "fail", "--store", dir.file("store.sqlite")});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("the video brought no reward"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("level 1 (View1): complete"), std::string::npos) << run.out;
}

TEST(Autoplay, ALevelThatIsNotFinishedInTimeEndsTheRunWithAFailure) {
  // A back key from the script opens the exit popup over the level; the player leaves popups it
  // did not open alone, so the level never reaches Next.
  TempDir dir;
  const std::string script = dir.write("back.txt", "at 40 back\n");
  const CliRun run = runCli({"--headless", "--autoplay", "1", "--script", script, "--store", dir.file("s.sqlite")});
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("gave up: level 1 did not complete in time"), std::string::npos) << run.out;
}

// Level 6 played headless from launch: every category tried on, the locked dress unlocked for good
// through the reward video, Next leading on to level 7's level-complete screen.
TEST(Autoplay, DressesTheBunnyInLevelSixAndUnlocksALockedDress) {
  TempDir dir;
  const CliRun run = runCli({"--headless", "--autoplay", "6", "--store", dir.file("store.sqlite"), "--trace", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  for (const char* m : {"level 6 (View6) started", "dress-up: yes, watch the video",
                        "level 6 (View6): complete, Next pressed", "level-complete screen: bar at 100 %"})
    EXPECT_NE(run.out.find(m), std::string::npos) << "missing milestone: " << m << "\n" << run.out;

  bool unlocked = false, levelSeven = false;
  for (const json& l : run.trace("store")) {
    if (l.value("op", "") == "set" && l.value("key", "") == "Selected_LockOpen_1_2" && l.value("value", 0) == 1)
      unlocked = true;
    if (l.value("op", "") == "set" && l.value("key", "") == "LevelPlay7") levelSeven = true;
  }
  EXPECT_TRUE(unlocked);
  EXPECT_TRUE(levelSeven);  // the level-complete screen counts the level Next leads to
  // A costume, a dress, shoes and glasses: four sparkle bursts at least, each its own file.
  std::vector<std::string> sparkles;
  for (const json& l : run.trace("particles"))
    if (l.value("op", "") == "start" && l.value("file", "").rfind("ZNV_280721_V6PhaseComp", 0) == 0)
      sparkles.push_back(l.value("file", ""));
  for (const char* f : {"ZNV_280721_V6PhaseComp1.plist", "ZNV_280721_V6PhaseComp2.plist",
                        "ZNV_280721_V6PhaseComp3.plist", "ZNV_280721_V6PhaseComp4.plist"})
    EXPECT_NE(std::find(sparkles.begin(), sparkles.end(), f), sparkles.end()) << f;
}

// Levels 1 to 3 from launch; in the bedroom the bunny is put to sleep three ways (the music box,
// which misses the bed once and flies home first, the lamp, the duck) and Next leads to level 4's
// level-complete screen.
TEST(Autoplay, PlaysLevelsOneToThreeAndPutsTheBunnyToSleepThreeWays) {
  TempDir dir;
  const CliRun run = runCli({"--headless", "--autoplay", "1-3", "--store", dir.file("store.sqlite"), "--trace", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  size_t at = 0;
  for (const char* m : {"level 1 (View1): complete, Next pressed", "level 3 (View3) started",
                        "bedtime: the music box let go beside the bed flies home", "level 3 (View3): complete, Next pressed",
                        "level-complete screen: bar at 100 %", "all levels played"}) {
    const size_t found = run.out.find(m, at);
    ASSERT_NE(found, std::string::npos) << "missing milestone: " << m << "\n" << run.out;
    at = found;
  }

  const double start = sceneTime(run, "View3");
  double end = -1;
  for (const json& l : run.trace("scene"))
    if (l.value("screen", "") == "LoadingScreen_Complete" && l.value("t", 0.0) > start) {
      end = l.value("t", 0.0);
      break;
    }
  ASSERT_GT(start, 0);
  ASSERT_GT(end, start);

  const auto sounds = soundsBetween(run, start, end);
  auto count = [&](const std::string& file) { return sounds.count(file) ? sounds.at(file) : 0; };
  EXPECT_EQ(count("ZNV_280721_V3MusicSFX.mp3"), 1);
  EXPECT_EQ(count("ZNV_280721_CMNBedSleep1.mp3"), 3);  // music box, lamp, duck
  EXPECT_EQ(count("ZNV_280721_CMNBedSleep2.mp3"), 3);
  EXPECT_EQ(count("Level Complete particle.mp3"), 1);
  // Four pick-ups and taps (the miss among them), three sequences.
  EXPECT_EQ(count("Tap Button.mp3"), 4);
  int ducks = 0;
  for (const json& l : run.trace("anim"))
    ducks += l.value("op", "") == "set" && l.value("name", "") == "Duck_bath" && l.value("t", 0.0) > start &&
             l.value("t", 0.0) < end;
  EXPECT_EQ(ducks, 1);

  bool levelFour = false;
  for (const json& l : run.trace("store"))
    levelFour |= l.value("op", "") == "set" && l.value("key", "") == "LevelPlay4";
  EXPECT_TRUE(levelFour);  // the level-complete screen counts the level Next leads to
}

// Levels 1 to 4 played headless from launch: level 4 feeds three meals, one of them from the second
// page, celebrates once, and its Next leads on to level 5's level-complete screen.
TEST(Autoplay, PlaysLevelsOneToFourAndFeedsTheBunnyThreeMeals) {
  TempDir dir;
  const CliRun run =
      runCli({"--headless", "--autoplay", "1-4", "--store", dir.file("store.sqlite"), "--trace", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  for (const char* m : {"level 1 (View1): complete, Next pressed", "level 2 (View2): complete, Next pressed",
                        "level 3 (View3): complete, Next pressed", "level 4 (View4) started",
                        "feeding: to the second page", "level 4 (View4): complete, Next pressed",
                        "level-complete screen: bar at 100 %", "all levels played"})
    EXPECT_NE(run.out.find(m), std::string::npos) << "missing milestone: " << m << "\n" << run.out;

  const double levelStart = sceneTime(run, "View4");
  ASSERT_GT(levelStart, 0);
  double levelEnd = -1;
  for (const json& l : run.trace("scene"))
    if (l.value("screen", "") == "LoadingScreen_Complete" && l.value("t", 0.0) > levelStart) levelEnd = l.value("t", 0.0);
  ASSERT_GT(levelEnd, levelStart);

  // Three meals: each sets the food's first eating animation; a page-2 food (5 to 8) among them.
  const std::vector<std::string> secondPage = {"Eating_idle_cabbage", "Eating_idle_Cucumber", "Eating_idle_caret",
                                               "Eating_idle_plum"};
  int meals = 0;
  bool fromSecondPage = false;
  for (const json& l : run.trace("anim")) {
    const std::string name = l.value("name", "");
    if (l.value("op", "") != "set" || name.rfind("Eating_idle_", 0) != 0) continue;
    ++meals;
    fromSecondPage |= std::find(secondPage.begin(), secondPage.end(), name) != secondPage.end();
  }
  EXPECT_EQ(meals, 3);
  EXPECT_TRUE(fromSecondPage);

  const auto sounds = soundsBetween(run, levelStart, levelEnd);
  auto count = [&](const std::string& file) { return sounds.count(file) ? sounds.at(file) : 0; };
  EXPECT_EQ(count("ZNV_280721_V4EatingSFX.mp3"), 3);
  EXPECT_EQ(count("Level Complete particle.mp3"), 1);
  int bursts = 0;
  for (const json& l : run.trace("particles"))
    bursts += l.value("op", "") == "start" && l.value("file", "") == "FullSComp.plist" && l.value("t", 0.0) > levelStart;
  EXPECT_EQ(bursts, 1);

  bool levelFive = false;
  for (const json& l : run.trace("store"))
    levelFive |= l.value("op", "") == "set" && l.value("key", "") == "LevelPlay5";
  EXPECT_TRUE(levelFive);  // the level-complete screen counts the level Next leads to
}

// Levels 1 to 7 from launch: the levels that are built are played (the others are skipped with a
// line), level 7 won by swipes with 40 carrots before the clock runs out, its complete popup
// celebrated and its Next taken.
TEST(Autoplay, PlaysLevelsOneToSevenAndWinsTheStoneHopGame) {
  TempDir dir;
  const CliRun run =
      runCli({"--headless", "--autoplay", "1-7", "--store", dir.file("store.sqlite"), "--trace", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  size_t at = 0;
  for (const char* m : {"level 1 (View1): complete, Next pressed", "level 6 (View6): complete, Next pressed",
                        "level 7 (MiniGame1) started", "level 7 (MiniGame1): complete with 40 carrots, Next pressed",
                        "all levels played"}) {
    const size_t found = run.out.find(m, at);
    ASSERT_NE(found, std::string::npos) << "missing milestone: " << m << "\n" << run.out;
    at = found;
  }
  EXPECT_EQ(run.out.find("lost with"), std::string::npos) << run.out;

  const double start = sceneTime(run, "MiniGame1");
  ASSERT_GT(start, 0);
  const double end = sceneTime(run, "MiniGame2");  // Next opens level 8 directly
  const auto sounds = soundsBetween(run, start, end > start ? end : start + 1000);
  auto count = [&](const std::string& file) { return sounds.count(file) ? sounds.at(file) : 0; };
  EXPECT_EQ(count("EventCompleteSFX9.mp3"), 40);  // one per carrot
  EXPECT_GE(count("ZNV_280721_Mini1Jumpsound.mp3"), 40);
  EXPECT_EQ(count("ZoomIn2.mp3"), 1);  // the complete popup
  EXPECT_EQ(count("Level Complete particle.mp3"), 1);
  int bursts = 0;
  double burstAt = 0;
  for (const json& l : run.trace("particles"))
    if (l.value("op", "") == "start" && l.value("file", "") == "FullSComp.plist" && l.value("t", 0.0) > start) {
      ++bursts;
      burstAt = l.value("t", 0.0);
    }
  EXPECT_EQ(bursts, 1);
  EXPECT_LT(burstAt - start, 121);  // won before the two minutes were over
}

// Levels 1 to 5 played headless from launch; in level 5 the bunny is treated from the first spike
// to the glass of water, with one tool let go off target on the way.
TEST(Autoplay, PlaysLevelsOneToFiveAndTreatsTheBunnyAtTheDoctorsToTheWater) {
  TempDir dir;
  const CliRun run = runCli({"--headless", "--autoplay", "1-5", "--store", dir.file("store.sqlite"), "--trace", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  for (const char* m : {"level 1 (View1): complete, Next pressed", "level 5 (View5) started",
                        "level 5 (View5): the ice bag let go off target", "level 5 (View5): complete, Next pressed"})
    EXPECT_NE(run.out.find(m), std::string::npos) << "missing milestone: " << m << "\n" << run.out;

  const double levelStart = sceneTime(run, "View5");
  double levelEnd = -1;
  for (const json& l : run.trace("scene"))
    if (l.value("screen", "") == "LoadingScreen_Complete" && l.value("t", 0.0) > levelStart) {
      levelEnd = l.value("t", 0.0);
      break;
    }
  ASSERT_GT(levelEnd, levelStart);
  // Six plucks and six deliveries, the scan, four bones and Next, three wounds, then one of each.
  const auto sounds = soundsBetween(run, levelStart, levelEnd);
  auto count = [&](const std::string& file) { return sounds.count(file) ? sounds.at(file) : 0; };
  EXPECT_EQ(count("Sound_MuteSFX.mp3"), 12);
  EXPECT_EQ(count("ZNV_280721_V5DetectSnd.mp3"), 1);
  EXPECT_EQ(count("Other button.mp3"), 5);
  EXPECT_EQ(count("ZNV_280721_V2TubeCreamSFX.mp3"), 3);
  for (const char* once : {"ZNV_280721_V5ThermometerSfx.mp3", "ZNV_280721_V5Injection.mp3",
                           "ZNV_280721_V5TabletEatSFX.mp3", "ZNV_280721_V5WaterDrinkSnd.mp3",
                           "Level Complete particle.mp3"})
    EXPECT_EQ(count(once), 1) << once;

  std::vector<std::string> treatments;
  for (const json& l : run.trace("anim")) {
    const double t = l.value("t", 0.0);
    const std::string name = l.value("name", "");
    if (t > levelStart && t < levelEnd && name != "Idle_eb" && name != "Sad") treatments.push_back(name);
  }
  EXPECT_EQ(treatments, (std::vector<std::string>{"Thermometer", "Injection", "Medicin", "Water_drink"}));
  bool levelSix = false;
  for (const json& l : run.trace("store"))
    if (l.value("op", "") == "set" && l.value("key", "") == "LevelPlay6") levelSix = true;
  EXPECT_TRUE(levelSix);  // Next stored level 6 for the level-complete screen
}

// Level 9 from launch: every carrot that peeks out is tapped, the two minutes end with the target
// reached, the complete popup celebrates and its Next leads to the level map.
TEST(Autoplay, WinsTheBushGameOfLevelNine) {
  TempDir dir;
  const CliRun run = runCli({"--headless", "--autoplay", "9", "--store", dir.file("store.sqlite"), "--trace", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("level 9 (MiniGame3) started"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("level 9 (MiniGame3): complete with"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("lost with"), std::string::npos) << run.out;

  const double start = sceneTime(run, "MiniGame3");
  ASSERT_GT(start, 0);
  const auto sounds = soundsBetween(run, start, start + 1000);
  auto count = [&](const std::string& file) { return sounds.count(file) ? sounds.at(file) : 0; };
  EXPECT_GE(count("EventCompleteSFX9.mp3"), 50);  // one per carrot
  EXPECT_EQ(count("Level Complete particle.mp3"), 1);
  // The game lasts its two minutes, then the level map.
  double mapAt = -1;
  for (const json& l : run.trace("scene"))
    if (l.value("screen", "") == "LevelScreen" && l.value("t", 0.0) > start) mapAt = l.value("t", 0.0);
  EXPECT_GT(mapAt - start, 120);
}

// Level 8 alone: after the countdown the runner collects carrots by changing lanes, runs into a
// hole, and the fail popup's Next leads to the level-complete screen for level 9.
TEST(Autoplay, PlaysTheLaneRunnerUntilTheBunnyFallsAndTakesTheFailPopupsNext) {
  TempDir dir;
  const CliRun run =
      runCli({"--headless", "--autoplay", "8", "--store", dir.file("store.sqlite"), "--trace", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  size_t at = 0;
  for (const char* m : {"level 8 (MiniGame2) started", "level 8 (MiniGame2): fell in with", "LoadingScreen_Complete",
                        "all levels played"}) {
    const size_t found = run.out.find(m, at);
    ASSERT_NE(found, std::string::npos) << "missing milestone: " << m << "\n" << run.out;
    at = found;
  }
  const double start = sceneTime(run, "MiniGame2");
  const double end = sceneTime(run, "LoadingScreen_Complete");
  ASSERT_GT(start, 0);
  ASSERT_GT(end, start);
  const auto sounds = soundsBetween(run, start, end);
  auto count = [&](const std::string& file) { return sounds.count(file) ? sounds.at(file) : 0; };
  EXPECT_EQ(count("ZoomIn2.mp3"), 4);  // the countdown; the fail popup opens without a sound
  // One pick-up sound per carrot the milestone line counts.
  const size_t line = run.out.find("fell in with ");
  const int carrots = std::stoi(run.out.substr(line + 13));
  EXPECT_GT(carrots, 0);
  EXPECT_EQ(count("EventCompleteSFX9.mp3"), carrots);
  bool levelNine = false;
  for (const json& l : run.trace("store"))
    if (l.value("op", "") == "set" && l.value("key", "") == "LevelPlay9") levelNine = true;
  EXPECT_TRUE(levelNine);  // the level-complete screen counts the level Next leads to
}

// The whole game from launch, with the ads ready and with no ads at all: every one of the nine
// levels is played to its end, in order, and Next of each leads on (level 8 ends with its fall).
// With ads, without, and with the full-window ads shown (each holding the game until closed).
// Every level played counts its visit, whichever way it was entered (level 8 comes through level
// 7's Next), so no played level keeps its new-level tag.
TEST(Autoplay, PlaysAllNineLevelsFromLaunchWithAndWithoutAds) {
  for (const std::string ads : {"ready", "none", "modal"}) {
    TempDir dir;
    std::vector<std::string> args = {"--headless", "--autoplay", "--ads", ads == "modal" ? "ready" : ads, "--store",
                                     dir.file("store.sqlite"), "--trace", "-"};
    if (ads == "modal") args.push_back("--modal-ads");
    const CliRun run = runCli(args);
    ASSERT_EQ(run.exitCode, 0) << ads << "\n" << run.out << run.err;
    const char* ends[] = {"level 1 (View1): complete",     "level 2 (View2): complete",
                          "level 3 (View3): complete",     "level 4 (View4): complete",
                          "level 5 (View5): complete",     "level 6 (View6): complete",
                          "level 7 (MiniGame1): complete", "level 8 (MiniGame2): fell in",
                          "level 9 (MiniGame3): complete"};
    size_t at = 0;
    for (const char* end : ends) {
      const size_t found = run.out.find(end, at);
      ASSERT_NE(found, std::string::npos) << ads << ": missing " << end << "\n" << run.out;
      at = found;
    }
    // Each level's screen came once, in level order.
    std::vector<std::string> levels;
    for (const json& l : run.trace("scene")) {
      const std::string screen = l.value("screen", "");
      if (screen.rfind("View", 0) == 0 || screen.rfind("MiniGame", 0) == 0) levels.push_back(screen);
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"View1", "View2", "View3", "View4", "View5", "View6", "MiniGame1",
                                                "MiniGame2", "MiniGame3"}))
        << ads;
    std::map<std::string, int> counters;
    for (const json& l : run.trace("store"))
      if (l.value("op", "") == "set" && l.value("key", "").rfind("LevelPlay", 0) == 0)
        counters[l.value("key", "")] = l.value("value", 0);
    for (int n = 1; n <= 9; ++n)
      EXPECT_GE(counters["LevelPlay" + std::to_string(n)], 1) << ads << ": level " << n << " keeps its new tag";
  }
}

// The asset pack taken away: every picture, sound, skeleton, particle file and font is missing.
// The whole game is still played from launch to level 9's end, each missing file is named in one
// log line however often the screens ask for it, and nothing else goes wrong.
TEST(Autoplay, PlaysAllNineLevelsWithEveryAssetMissingAndNamesEachMissingFileOnce) {
  TempDir dir;
  const std::string empty = dir.file("no-assets");
  std::filesystem::create_directory(empty);
  const CliRun run =
      runCli({"--headless", "--autoplay", "--assets", empty, "--store", dir.file("store.sqlite"), "--trace", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  size_t at = 0;
  for (const char* end : {"level 1 (View1): complete", "level 2 (View2): complete", "level 3 (View3): complete",
                          "level 4 (View4): complete", "level 5 (View5): complete", "level 6 (View6): complete",
                          "level 7 (MiniGame1): complete", "level 8 (MiniGame2): fell in",
                          "level 9 (MiniGame3): complete", "nothing left to play"}) {
    const size_t found = run.out.find(end, at);
    ASSERT_NE(found, std::string::npos) << "missing " << end << "\n" << run.out;
    at = found;
  }

  // Every log line is about a missing file, and no file is named twice.
  const std::regex missingFile(
      R"re(picture not found: (.+)|audio: sound "(.+)" not found under .*|skeleton (.+): file not found or unreadable|)re"
      R"re(particles (.+): file not found or unreadable|label: font "(.+)" not found; drawn with .*)re");
  std::map<std::string, int> named;
  for (const json& l : run.trace("log")) {
    const std::string msg = l.value("msg", "");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(msg, m, missingFile)) << msg;
    for (size_t g = 1; g < m.size(); ++g)
      if (m[g].matched) ++named[m[g].str()];
  }
  for (const auto& [file, lines] : named) EXPECT_EQ(lines, 1) << file;
  // Each kind of file among them, the skeleton's two files each on their own line.
  for (const char* file : {"ZNV_280721_CSBG.png", "DLF_25219_CS_Btn1.png", "Tap Button.mp3", "KX280721_B_1.json",
                           "KX280721_B_1.atlas", "KX280721_B_2Popup.json", "FullSComp.plist", "TCCEB.TTF",
                           "ZNV_280721_Mini3Tree19.png"})
    EXPECT_EQ(named.count(file), 1u) << file;
}

// A mini-game that can never be won (its background, where the swipes start, is a 40-point
// picture in this pack) is lost and replayed; the replays share the level's time, so the run ends
// with a failure instead of replaying for ever.
TEST(Autoplay, AMiniGameLostOverAndOverEndsTheRunWhenItsTimeIsUp) {
  TempDir dir;
  const std::filesystem::path pack = std::filesystem::path(BUNNY_CARE_BIN).parent_path() / ".." / "assets";
  const std::filesystem::path assets = dir.file("assets");
  std::filesystem::create_directory(assets);
  for (const auto& entry : std::filesystem::directory_iterator(pack))
    if (entry.path().filename() != "ZNV_280721_Mini1BG.png")
      std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), assets / entry.path().filename());
  std::filesystem::copy_file(pack / "CloseNormal.png", assets / "ZNV_280721_Mini1BG.png");

  const CliRun run =
      runCli({"--headless", "--autoplay", "7", "--assets", assets.string(), "--store", dir.file("store.sqlite")});
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("stone hop: lost with 0 carrots, replay"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("gave up: level 7 did not complete in time"), std::string::npos) << run.out;
}
