#include "flow/level_table.h"

#include <string>
#include <string_view>

#include "activities/bath/view2.h"
#include "activities/bedtime/view3.h"
#include "activities/doctor/view5.h"
#include "activities/dress_up/view6.h"
#include "activities/feeding/view4.h"
#include "activities/room_cleaning/view1.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/log.h"
#include "hop/scene.h"
#include "minigames/bush_tap/mini_game3.h"
#include "minigames/lane_runner/mini_game2.h"
#include "minigames/stone_hop/mini_game1.h"

namespace {
struct LevelRow {
  int level;
  const char* name;
  hop::Scene* (*create)();  // nullptr: not part of this build yet
  float fade;               // seconds of the fade into the level
  int successor;            // the level Next leads to (0: none, back to the level map)
};

// One row per level, one line per row: its number, class name, factory, fade and successor. A
// level's file adds its factory (and its header above) here.
constexpr LevelRow kLevels[] = {
    {1, "View1", &View1::createScene, 0.0f, 2},
    {2, "View2", &View2::createScene, 0.0f, 3},
    {3, "View3", &View3::createScene, 0.0f, 4},
    {4, "View4", &View4::createScene, 0.0f, 5},
    {5, "View5", &View5::createScene, 0.0f, 6},
    {6, "View6", &View6::createScene, 0.0f, 7},
    {7, "MiniGame1", &MiniGame1::createScene, 0.5f, 8},
    {8, "MiniGame2", &MiniGame2::createScene, 0.5f, 9},
    {9, "MiniGame3", &MiniGame3::createScene, 0.5f, 0},
};

int unopenableLevel = 0;

const LevelRow* find(int level) {
  for (const LevelRow& row : kLevels)
    if (row.level == level) return &row;
  return nullptr;
}
}  // namespace

const char* levelScreenName(int level) {
  const LevelRow* row = find(level);
  return row ? row->name : nullptr;
}

hop::Scene* createLevelScene(int level) {
  const LevelRow* row = find(level);
  if (!row || !row->create || level == unopenableLevel) {
    hop::log(hop::LogLevel::warning, row ? std::string("level not built: ") + row->name
                                         : "no such level: " + std::to_string(level));
    return nullptr;
  }
  // A level never pops: nothing under it can come back.
  hop::Scene* scene = row->create();
  scene->setReleasesBelow(true);
  return scene;
}

void setUnopenableLevel(int level) { unopenableLevel = level; }

int levelSuccessor(int level) {
  const LevelRow* row = find(level);
  return row ? row->successor : 0;
}

int levelNumber(std::string_view screenName) {
  for (const LevelRow& row : kLevels)
    if (screenName == row.name) return row.level;
  return 0;
}

float levelFade(int level) {
  const LevelRow* row = find(level);
  return row ? row->fade : 0.0f;
}

bool replaceWithLevel(int level) {
  hop::Engine* e = hop::engine();
  if (!e) return false;
  hop::Scene* scene = createLevelScene(level);
  if (!scene) return false;
  e->director().replaceScene(scene, levelFade(level));
  return true;
}
