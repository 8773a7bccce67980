#pragma once
// The title screen: title, character 3, play (to the character selection), more games, the sound
// switch, the sponsor-video button and an icon ad. Buttons are armed at opacity 254 and pressed at
// 253, and reach 254 only at the end of their entry slide. The back key ends the application.
#include <string>
#include <vector>

#include "frame/screen_layer.h"

namespace hop {
class Scene;
class SkeletonNode;
class Sprite;
}  // namespace hop

class MainScreen final : public ScreenLayer {
 public:
  static hop::Scene* createScene();
  const char* typeName() const override { return "MainScreen"; }
  bool init() override;

  bool onTouchBegan(hop::Touch& touch) override;
  void onBackKey() override;
  // Queues a random idle animation on the character (every 3 s).
  void randomplayAnim1();

  static constexpr int kArmed = 254;
  static constexpr int kPressed = 253;

  hop::Sprite* playButton = nullptr;
  hop::Sprite* moreGamesButton = nullptr;
  hop::Sprite* soundButton = nullptr;
  hop::Sprite* titleSprite = nullptr;
  hop::SkeletonNode* character = nullptr;
  std::vector<std::string> animationNames;
  hop::Sprite* videoButton = nullptr;
  hop::Sprite* iconAdFrame = nullptr;
};
