// Level 7, stone hop: swipes the bunny stone by stone towards the nearest carrot until the
// complete popup opens, then takes its Next (level 8 directly). A lost game is replayed. When Next
// leads nowhere (level 8 not in this build) the run ends there if nothing is left to play, else
// the popup's Level button leads to the level map.
#include <cstdlib>
#include <optional>

#include "autoplay/scene_look.h"
#include "autoplay/screen_player.h"
#include "hop/particle_system.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "minigames/stone_hop/mini_game1.h"

namespace {

using Dir = MiniGame1::Direction;

// The stone (1-9) nearest to a point of the layer.
int stoneNear(hop::Vec2 p) {
  int best = 1;
  float bestDistance = 1e9f;
  for (int n = 1; n <= MiniGame1::kStoneCount; ++n) {
    const float d = (MiniGame1::kStoneAt[n - 1] - p).length();
    if (d < bestDistance) {
      bestDistance = d;
      best = n;
    }
  }
  return best;
}

int gridDistance(int a, int b) {
  return std::abs((a - 1) / 3 - (b - 1) / 3) + std::abs((a - 1) % 3 - (b - 1) % 3);
}

// The first hop from stone `from` on the way to stone `to` (columns first).
Dir towards(int from, int to) {
  const int row = (from - 1) / 3, col = (from - 1) % 3;
  const int toRow = (to - 1) / 3, toCol = (to - 1) % 3;
  if (col < toCol) return Dir::right;
  if (col > toCol) return Dir::left;
  if (row < toRow) return Dir::down;
  if (row > toRow) return Dir::up;
  return Dir::none;
}

class MiniGame1Player final : public ScreenPlayer {
 public:
  void play(PlayContext& c) override {
    const auto* v = dynamic_cast<const MiniGame1*>(c.layer());
    if (!v) return;
    if (v->completePopup.isOpen()) {
      takeNext(c, *v);
      return;
    }
    if (v->failPopup.isOpen()) {
      c.say("stone hop: lost with " + std::to_string(v->carrotCount) + " carrots, replay");
      if (auto p = touchPoint(*v->failPopup.replayButton)) c.tap(*p, 3.0);
      return;
    }
    if (v->gameEnded || v->touchLocked || v->background->opacity() != MiniGameLayer::kReady) return;
    hopTowardsACarrot(c, *v);
  }

 private:
  static constexpr double kNextWait = 2.0;  // Next replaces the scene within its 0.5 s fade

  void hopTowardsACarrot(PlayContext& c, const MiniGame1& v) {
    const int at = stoneNear(v.character->position() - MiniGame1::kJumperOffset);
    std::optional<int> goal;
    bool underBunny = false;
    for (const hop::Sprite* carrot : v.carrots) {
      if (!carrot->isVisible()) continue;
      const int stone = stoneNear(carrot->position() - hop::Vec2{0, 50});
      if (stone == at) {
        underBunny = true;
        continue;
      }
      if (!goal || gridDistance(at, stone) < gridDistance(at, *goal)) goal = stone;
    }
    Dir d = Dir::none;
    if (goal)
      d = towards(at, *goal);
    else if (underBunny)
      d = at <= 6 ? Dir::down : Dir::up;  // step off and land on it again
    if (d != Dir::none) swipe(c, v, d);
  }

  // A short swipe across the middle of the pond, in screen points.
  static void swipe(PlayContext& c, const MiniGame1& v, Dir d) {
    const hop::Vec2 from = v.convertToWorldSpace({384, 600});
    hop::Vec2 by;
    switch (d) {
      case Dir::up: by = {0, 60}; break;
      case Dir::down: by = {0, -60}; break;
      case Dir::right: by = {60, 0}; break;
      case Dir::left: by = {-60, 0}; break;
      case Dir::none: return;
    }
    c.drag(from, from + by, 4, 0.05);
  }

  void takeNext(PlayContext& c, const MiniGame1& v) {
    const hop::Sprite* next = v.completePopup.nextButton;
    if (nextPressedAt_ < 0) {
      if (next->opacity() != 255) return;
      // The celebration comes a second after the win: watch it before leaving (Next now opens
      // level 8 at once, which would cut it off).
      if (openSeenAt_ < 0) openSeenAt_ = c.now();
      if (!celebrating(v) && c.now() - openSeenAt_ < kCelebrationWait) return;
      c.say("level " + std::to_string(c.playing()) + " (" + c.screen() + "): complete with " +
            std::to_string(v.carrotCount) + " carrots, Next pressed");
      c.levelFinished();
      nextPressedAt_ = c.now();
      if (auto p = touchPoint(*next)) c.tap(*p, 1.0);
      return;
    }
    if (c.now() - nextPressedAt_ < kNextWait || levelMapAsked_) return;
    if (c.nextTarget() == 0) {
      c.finish(0, "all levels played");
      return;
    }
    c.say("stone hop: Next led nowhere, to the level map");
    levelMapAsked_ = true;
    if (auto p = touchPoint(*v.completePopup.levelButton)) c.tap(*p, 1.0);
  }

  static bool celebrating(const MiniGame1& v) {
    for (const hop::Node* n : v.children())
      if (auto* p = dynamic_cast<const hop::ParticleSystem*>(n); p && p->file() == "FullSComp.plist") return true;
    return false;
  }

  static constexpr double kCelebrationWait = 2.0;  // no burst by then: go on without it
  double openSeenAt_ = -1;
  double nextPressedAt_ = -1;
  bool levelMapAsked_ = false;
};

}  // namespace

std::unique_ptr<ScreenPlayer> makeMiniGame1Player() { return std::make_unique<MiniGame1Player>(); }
