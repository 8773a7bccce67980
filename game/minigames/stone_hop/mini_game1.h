#pragma once
// Level 7, stone hop: the bunny stands on one of nine stones (a 3 x 3 grid in a pond, numbered row
// by row from the top) and hops to the neighbouring stone in the direction of a swipe. Carrots pop
// up on free stones, at most two at a time; landing on one picks it up. Hopping off the grid drops
// the bunny into the water and loses; 40 carrots within the two minutes win; time-over loses.
//
// State: the background's opacity (MiniGameLayer: 255 ready, 254 swipe or hop, 250 over); stone
// tags 0 free / 1 holding a carrot; carrot tags 0 popping up / 1 ready / 2 picked.
//
// mini_game1.cpp builds the screen (LevelLayer's hooks) and spawns carrots; mini_game1_hops.cpp has the swipes, the
// hops, the picking up and the two ends of the game.
#include <vector>

#include "hop/math.h"
#include "minigames/mini_game_layer.h"

namespace hop {
class Scene;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace hop

class MiniGame1 final : public MiniGameLayer {
 public:
  static hop::Scene* createScene();
  MiniGame1() : MiniGameLayer(minigame::kStoneHopRules) {}
  const char* typeName() const override { return "MiniGame1"; }

  bool onTouchBegan(hop::Touch& touch) override;
  void onTouchMoved(hop::Touch& touch) override;
  void onTouchEnded(hop::Touch& touch) override;

  // Every 0.5 s: two attempts to put a carrot on a free stone.
  void CarrotCreate();
  // 0.1 s after each landing: picks up the carrot the bunny landed on.
  void Collect();

  enum class Direction { none, up, down, right, left };
  // The swipe from `start` to `p`, tested up, down, right, left (thresholds 25 and 20, 22 for left).
  static Direction swipeDirection(hop::Vec2 start, hop::Vec2 p);

  static constexpr int kStoneCount = 9;
  static constexpr int kMaxCarrots = 2;
  static constexpr int kStartStone = 8;
  static constexpr hop::Vec2 kStoneAt[kStoneCount] = {{154, 829}, {374, 829}, {594, 829}, {154, 609}, {374, 609},
                                                      {594, 609}, {154, 389}, {374, 389}, {594, 389}};
  // The bunny stands at its stone + (1, 36); the hit-box marker at the stone + (0, 50).
  static constexpr hop::Vec2 kJumperOffset{1, 36};
  static constexpr hop::Vec2 kMarkerOffset{0, 50};
  static constexpr const char* kCarrotCreateKey = "CarrotCreate";
  static constexpr const char* kCollectKey = "Collect";

  hop::Sprite* stones[kStoneCount] = {};  // stone n is stones[n - 1]
  hop::Sprite* pads[4] = {};
  hop::Sprite* hitBoxMarker = nullptr;
  hop::Sprite* touchFollower = nullptr;  // closeMarkers[0]
  hop::SkeletonNode* character = nullptr;
  std::vector<hop::Sprite*> carrots;  // oldest first
  int jumperStone = kStartStone;
  bool swipeActive = false;
  hop::Vec2 swipeStart;

 protected:
  // Background, stones, the bunny and its hit-box marker, the pad pictures, then the frame's HUD,
  // dimmer and popups.
  bool createContent() override;
  // The touch follower, the hint, CarrotCreate every 0.5 s and the clock.
  void topBarCreated() override;

 private:
  // One attempt of CarrotCreate on stone d (1-9).
  void placeCarrot(int d);
  // The stone (1-9) a carrot stands on.
  int stoneUnder(const hop::Sprite* carrot) const;
  void jump(Direction d);
  void fallIntoWater(Direction d);
  // The ready state comes back over 0.52 s, and AllTouchSet runs then.
  void rearm();
  void win();
  void onTimeOver() override;
  // Stops spawning, picking up, the clock and AllTouchSet; background 250 when `over`.
  void stopPlay(bool over);
};
