#include "autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "hop/director.h"
#include "hop/engine.h"
#include "hop/node.h"
#include "hop/scene.h"
#include "input_router.h"
#include "input_sink.h"
#include "menus/level_table.h"

namespace {

constexpr float kScreenW = 768, kScreenH = 1024;
constexpr double kTapRest = 0.6;  // a child looks at what a tap did before the next one

// The levels the player knows how to play, by screen class.
struct LevelRoutine {
  const char* screen;
  AutoplayPlayer::Routine routine;
};

std::string format(const char* pattern, int n) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, n);
  return buffer;
}

hop::Vec2 clampToScreen(hop::Vec2 p) {
  return {std::clamp(p.x, 8.0f, kScreenW - 8), std::clamp(p.y, 8.0f, kScreenH - 8)};
}

bool inside(const hop::Rect& r, hop::Vec2 p) { return r.containsPoint(p); }

}  // namespace

// --- what the player sees ------------------------------------------------------------------------

SceneLook::SceneLook(const hop::Node* scene) {
  if (scene) collect(scene);
}

void SceneLook::collect(const hop::Node* n) {
  if (!n->isVisible()) return;
  hop::NodeInfo info;
  n->describe(info);
  SeenNode seen;
  seen.node = n;
  seen.type = info.type;
  seen.picture = info.picture;
  seen.text = info.text;
  const hop::Size s = n->contentSize();
  seen.box = n->nodeToWorldTransform().applyRect(hop::Rect(0, 0, s.width, s.height));
  seen.opacity = n->opacity();
  nodes_.push_back(std::move(seen));
  for (const hop::Node* c : n->children()) collect(c);
}

std::vector<const SeenNode*> SceneLook::all(const std::string& picture) const {
  std::vector<const SeenNode*> out;
  for (const SeenNode& n : nodes_)
    if (n.picture == picture) out.push_back(&n);
  return out;
}

const SeenNode* SceneLook::first(const std::string& picture) const {
  for (const SeenNode& n : nodes_)
    if (n.picture == picture) return &n;
  return nullptr;
}

bool SceneLook::onScreen(const SeenNode& n) {
  const hop::Vec2 c = n.centre();
  return c.x >= 0 && c.x <= kScreenW && c.y >= 0 && c.y <= kScreenH;
}

// --- the level table of the player ---------------------------------------------------------------

namespace {
const LevelRoutine kLevelRoutines[] = {
    {"View1", &AutoplayPlayer::playView1Routine},
};

AutoplayPlayer::Routine levelRoutine(const std::string& screen) {
  for (const LevelRoutine& r : kLevelRoutines)
    if (screen == r.screen) return r.routine;
  return nullptr;
}
}  // namespace
