#pragma once
// Level 8, the lane runner: seen from behind, the bunny runs on one of three lanes while carrots
// and holes come towards it from the horizon, growing as they approach. A swipe left or right
// changes lanes; running into a carrot collects it, running into a hole drops the bunny in and
// ends the game. No clock and no target: the fail popup shows the carrots collected.
//
// State: the track's opacity (MiniGameLayer: 255 ready, 254 during a lane change, 250 after the
// fall). Hole tags: 0, or 1 when the hole took the oldest carrot off the way.
//
// mini_game2.cpp builds the screen (LevelLayer's hooks), runs the countdown and spawns carrots and
// holes; mini_game2_run.cpp has the lane changes, the collisions and the fall.
#include <vector>

#include "hop/math.h"
#include "minigames/mini_game_layer.h"

namespace hop {
class Scene;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace hop

class MiniGame2 final : public MiniGameLayer {
 public:
  static hop::Scene* createScene();
  MiniGame2() : MiniGameLayer(minigame::kLaneRunnerRules) {}
  const char* typeName() const override { return "MiniGame2"; }

  bool onTouchBegan(hop::Touch& touch) override;
  void onTouchMoved(hop::Touch& touch) override;
  void onTouchEnded(hop::Touch& touch) override;

  // Every 0.5 s while running: a carrot on a random lane.
  void CarrotCreate();
  // Every 4.0 s while running: a hole on a random lane; it takes the oldest carrot off the way.
  void HallCreate();
  // Every frame while running: carrots collected, the fall into a hole.
  void update(float dt) override;

  static constexpr int kLanes = 3;
  // Where the runner stands on lanes 0, 1, 2 (left to right).
  static constexpr float kLaneX[kLanes] = {117, 377, 637};
  static constexpr float kRunnerY = 9;
  static constexpr float kLaneStep = 260;
  // The hit-box marker stays this far below the runner.
  static constexpr float kMarkerBelow = 25;
  // Objects come from the horizon at these points and travel by these offsets.
  static constexpr float kSpawnX[kLanes] = {369, 385, 398};
  static constexpr float kSpawnY = 682;
  static constexpr hop::Vec2 kCarrotTravel[kLanes] = {{-326, -810}, {-4, -810}, {326, -810}};
  static constexpr hop::Vec2 kHoleTravel[kLanes] = {{-306, -810}, {-4, -810}, {306, -810}};
  static constexpr float kGrowSeconds = 1.7f;
  static constexpr float kTravelSeconds = 2.0f;
  // The countdown: four pictures of 0.7 s each; play starts when the last one is gone.
  static constexpr float kCountdownSeconds = 2.8f;
  static constexpr float kRearmSeconds = 0.21f;
  static constexpr const char* kCarrotPicture = "ZNV_280721_Mini2Carrot.png";
  static constexpr const char* kHolePicture = "ZNV_280721_Mini2Hall1.png";
  // The track's own actions: its frames, and its way back to the ready state after a lane change.
  static constexpr int kTrackAnimationTag = 81;
  static constexpr int kRearmTag = 80;
  static constexpr const char* kCarrotCreateKey = "CarrotCreate";
  static constexpr const char* kHallCreateKey = "HallCreate";

  struct BigHole {
    hop::Sprite* hole = nullptr;  // "ZNV_280721_Mini2Hall1.png", under the runner
    hop::Sprite* lip = nullptr;   // "ZNV_280721_Mini2Hall%dUp.png", over it
  };

  hop::Sprite* backPicture = nullptr;  // "ZNV_280721_mini2BGBck.png"; `background` is the track
  BigHole bigHoles[kLanes];
  hop::SkeletonNode* character = nullptr;
  hop::Sprite* shadow = nullptr;
  hop::Sprite* hitBoxMarker = nullptr;
  hop::Sprite* touchFollower = nullptr;   // closeMarkers[0]
  hop::Sprite* countdown[4] = {};         // "ZNV_280721_Mini2MText%d.png", shown 3, 2, 1, 4
  std::vector<hop::Sprite*> carrots;      // oldest first
  std::vector<hop::Sprite*> holes;        // oldest first
  std::vector<hop::Sprite*> flyingCarrots;  // the counter icons a pick-up sends to the plate
  int lastSpawnLane = 1;
  bool running = false;                   // the countdown is over and the runner has not fallen
  bool swipeActive = false;
  hop::Vec2 swipeStart;

 protected:
  // The back picture, the track, the big holes, the runner with its shadow, the counter, the
  // hit-box marker, the dimmer, the countdown pictures, the hint and the fail popup.
  bool createContent() override;
  // The touch follower, the lock and the countdown.
  void topBarCreated() override;
  // No lock of its own: touches stay locked through the countdown and half a second after it.
  float firstUnlockDelay() const override { return -1; }

 private:
  void showCountdown(int index);
  void startRunning();
  hop::Sprite* spawn(const char* picture, int zOrder, const hop::Vec2 (&travel)[kLanes],
                     std::vector<hop::Sprite*>& list);
  // A lane change by -1 (left), +1 (right) or 0 (the finger went straight).
  void changeLane(int direction);
  void collect(hop::Sprite* carrot);
  void fall(hop::Sprite* hole);
};
