#pragma once
// The first scene: the title over a background while a bar fills to 100 % (slowly until the ad
// SDK reports an interstitial ready, then fast); then the app-open ad, the first-start record
// and the main screen.
#include "frame/screen_layer.h"

namespace hop {
class Label;
class ProgressBar;
class Scene;
class Sprite;
}  // namespace hop

class LoadingScreenStart final : public ScreenLayer {
 public:
  static hop::Scene* createScene();
  const char* typeName() const override { return "LoadingScreenStart"; }
  bool init() override;

  // One percent of the bar; at 100 the screen hands over to the main screen.
  void progress_done();
  // Every second until an interstitial is ready: then the bar switches to its fast pace.
  void AdLoad();

  static constexpr float kSlowTick = 0.6f;
  static constexpr float kFastTick = 0.05f;
  static constexpr float kAdCheck = 1.0f;

  hop::Sprite* titleSprite = nullptr;
  hop::Sprite* progressBack = nullptr;
  hop::ProgressBar* progressBar = nullptr;
  hop::Label* percentLabel = nullptr;
  hop::Sprite* loadingAnim = nullptr;
  int progressCount = 0;

 private:
  void startProgress();
};
