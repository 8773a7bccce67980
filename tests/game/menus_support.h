#pragma once
// Small helpers for the menu tests: opening a screen directly, reading the bridge log as names,
// and counting how often a level was asked for (a level whose screen is not built yet only logs).
#include <string>
#include <vector>

#include "game_harness.h"
#include "hop/director.h"
#include "hop/scene.h"
#include "flow/level_table.h"

namespace menus_test {

// Replaces the running scene with a fresh one from `create` and runs one frame.
template <class T>
T* open(GameHarness& game, hop::Scene* (*create)()) {
  game.director().replaceScene(create());
  game.frames(1);
  return game.runningScreen<T>();
}

// Pushes a fresh one over the running scene and runs one frame.
template <class T>
T* push(GameHarness& game, hop::Scene* (*create)()) {
  game.director().pushScene(create());
  game.frames(1);
  return game.runningScreen<T>();
}

// Bridge method names from call `from` on; "showIconAd" with an empty rectangle reads "hideIconAd".
inline std::vector<std::string> methodsSince(const GameHarness& game, std::size_t from) {
  std::vector<std::string> names;
  const auto& calls = game.bridgeCalls();
  for (std::size_t i = from; i < calls.size(); ++i) {
    const auto& c = calls[i];
    const bool hidden = c.method == "showIconAd" && c.args.size() == 4 && c.args[2] == 0 && c.args[3] == 0;
    names.push_back(hidden ? "hideIconAd" : c.method);
  }
  return names;
}

// Only the ad calls (queries left out).
inline std::vector<std::string> adCallsSince(const GameHarness& game, std::size_t from) {
  std::vector<std::string> names;
  for (std::string& n : methodsSince(game, from))
    if (n != "isIconLoaded" && n != "isLoadinterstitialAd" && n != "bannerHeight") names.push_back(std::move(n));
  return names;
}

// Scene switches to `screen` asked for so far, by op ("replace", "push", "pop").
inline int sceneRequests(const GameHarness& game, const std::string& op, const std::string& screen) {
  int n = 0;
  for (const auto& line : game.trace("scene"))
    if (line.value("op", "") == op && line.value("screen", "") == screen) ++n;
  return n;
}

// Times level n was asked to open by replacing the running scene: a replace when its screen is
// built, else the log line of the level table.
inline int levelOpenings(const GameHarness& game, int level) {
  const std::string name = levelScreenName(level);
  return sceneRequests(game, "replace", name) + game.logCount("level not built: " + name);
}

// The fade of the last scene switch asked for (-1 when none was given).
inline double lastFade(const GameHarness& game) {
  const auto lines = game.trace("scene");
  return lines.empty() ? -2 : lines.back().value("fade", -1.0);
}

}  // namespace menus_test
