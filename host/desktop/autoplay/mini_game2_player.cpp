// Level 8, the lane runner: once the countdown is over, changes lanes towards the nearest carrot
// and away from holes until it has collected a handful, then runs into the next hole, and takes
// the fail popup's Next (the level-complete screen for level 9).
#include <algorithm>
#include <cmath>
#include <string>

#include "autoplay/scene_look.h"
#include "autoplay/screen_player.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "minigames/lane_runner/mini_game2.h"

namespace {

// The lane (0-2) an object on the way is running on: the one whose path passes nearest to it.
int laneOf(const hop::Sprite& object) {
  const float progress = (MiniGame2::kSpawnY - object.positionY()) / -MiniGame2::kCarrotTravel[0].y;
  int best = 1;
  float bestDistance = 1e9f;
  for (int l = 0; l < MiniGame2::kLanes; ++l) {
    const float x = MiniGame2::kSpawnX[l] + MiniGame2::kCarrotTravel[l].x * progress;
    const float d = std::fabs(x - object.positionX());
    if (d < bestDistance) {
      bestDistance = d;
      best = l;
    }
  }
  return best;
}

int runnerLane(const MiniGame2& v) {
  const float x = v.character->positionX();
  int best = 1;
  for (int l = 0; l < MiniGame2::kLanes; ++l)
    if (std::fabs(x - MiniGame2::kLaneX[l]) < std::fabs(x - MiniGame2::kLaneX[best])) best = l;
  return best;
}

class MiniGame2Player final : public ScreenPlayer {
 public:
  void play(PlayContext& c) override {
    const auto* v = dynamic_cast<const MiniGame2*>(c.layer());
    if (!v) return;
    if (v->failPopup.isOpen()) {
      takeNext(c, *v);
      return;
    }
    if (!v->running || v->touchLocked || v->background->opacity() != MiniGameLayer::kReady) return;
    const int at = runnerLane(*v);
    const int goal = v->carrotCount < kCarrotsWanted ? safeLane(*v, at) : holeLane(*v, at);
    if (goal != at) swipe(c, *v, goal < at ? -1 : 1);
  }

 private:
  static constexpr int kCarrotsWanted = 6;
  // Objects above this height are still far away.
  static constexpr float kNear = 360;
  static constexpr float kMarkerY = MiniGame2::kRunnerY - MiniGame2::kMarkerBelow;

  // The lane of the nearest carrot on a lane with no hole coming; `at` when nothing is better.
  static int safeLane(const MiniGame2& v, int at) {
    bool danger[MiniGame2::kLanes] = {};
    for (const hop::Sprite* h : v.holes)
      if (h->isVisible() && h->positionY() < kNear && h->positionY() > kMarkerY - 40) danger[laneOf(*h)] = true;
    int goal = -1;
    float nearest = 1e9f;
    for (const hop::Sprite* carrot : v.carrots) {
      const int l = laneOf(*carrot);
      if (!carrot->isVisible() || danger[l] || carrot->positionY() < kMarkerY) continue;
      // Every lane between here and there must be safe too.
      bool clear = true;
      for (int k = std::min(at, l); k <= std::max(at, l); ++k) clear = clear && !danger[k];
      if (clear && carrot->positionY() < nearest) {
        nearest = carrot->positionY();
        goal = l;
      }
    }
    if (goal >= 0) return goal;
    if (!danger[at]) return at;
    for (int k : {at - 1, at + 1})
      if (k >= 0 && k < MiniGame2::kLanes && !danger[k]) return k;
    return at;
  }

  // The lane of the nearest hole still coming.
  static int holeLane(const MiniGame2& v, int at) {
    int goal = at;
    float nearest = 1e9f;
    for (const hop::Sprite* h : v.holes)
      if (h->isVisible() && h->positionY() > kMarkerY && h->positionY() < nearest) {
        nearest = h->positionY();
        goal = laneOf(*h);
      }
    return goal;
  }

  // A short sideways swipe across the middle of the track, in screen points.
  static void swipe(PlayContext& c, const MiniGame2& v, int direction) {
    const hop::Vec2 from = v.convertToWorldSpace({384, 600});
    c.drag(from, from + hop::Vec2{60.0f * static_cast<float>(direction), 0}, 3, 0.05);
  }

  void takeNext(PlayContext& c, const MiniGame2& v) {
    if (nextPressed_ || v.failPopup.nextButton->opacity() != 255) return;
    c.say("level " + std::to_string(c.playing()) + " (" + c.screen() + "): fell in with " +
          std::to_string(v.carrotCount) + " carrots, Next pressed");
    c.levelFinished();
    nextPressed_ = true;
    if (auto p = touchPoint(*v.failPopup.nextButton)) c.tap(*p, 1.0);
  }

  bool nextPressed_ = false;
};

}  // namespace

std::unique_ptr<ScreenPlayer> makeMiniGame2Player() { return std::make_unique<MiniGame2Player>(); }
