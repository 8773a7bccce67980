#pragma once
// Level 9, the bush game: nineteen rows of bushes, each a little lower and in front of the one
// before. Every 2 s a carrot peeks out of a random row for 2 s; every 4 s a laughing bunny peeks
// out of the row of the latest carrot (decoration only). Tapping a carrot collects it and sends a
// copy flying to the counter. After two minutes 50 carrots or more win, fewer lose.
#include <functional>
#include <vector>

#include "hop/math.h"
#include "minigames/mini_game_layer.h"

namespace hop {
class Scene;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace hop

class MiniGame3 final : public MiniGameLayer {
 public:
  static hop::Scene* createScene();
  MiniGame3() : MiniGameLayer(minigame::kBushTapRules) {}
  const char* typeName() const override { return "MiniGame3"; }

  bool onTouchBegan(hop::Touch& touch) override;

  // Every 2.0 s: a carrot peeks out of a random row (1 to 17).
  void CarrotCreate();
  // Every 4.0 s: a bunny peeks out of the row of the latest carrot, laughing.
  void CharacterCreate();

  static constexpr int kTreeCount = 19;
  static constexpr int kCarrotRows = 17;  // the two front rows never hold carrots
  static constexpr hop::Vec2 kFirstTreeAt{384, 442};
  static constexpr float kRowStep = 29;
  static constexpr float kPeekHeight = 100;
  static constexpr float kPeekSeconds = 2.0f;  // up 0.25 s, out 1.5 s, down 0.25 s
  static constexpr const char* kCarrotPicture = "ZNV_280721_Mini3Carrot.png";
  static constexpr const char* kCarrotCreateKey = "CarrotCreate";
  static constexpr const char* kCharacterCreateKey = "CharacterCreate";

  hop::Sprite* trees[kTreeCount + 1] = {};  // [1..19]
  std::vector<hop::Sprite*> carrots;          // peeking or about to, oldest first
  std::vector<hop::SkeletonNode*> characters;  // peeking now
  int currentTree = 0;                        // row of the latest carrot, 1-17

 protected:
  bool createContent() override;
  // The hint and the three schedules.
  void topBarCreated() override;

 private:
  // Show, up by 100, wait, down by 100, hide, remove; `drop` takes it off its list first.
  static hop::act::Action peek(std::function<void()> drop);
  void collect(hop::Sprite* carrot, hop::Vec2 layerPoint);
  void onTimeOver() override;
};
