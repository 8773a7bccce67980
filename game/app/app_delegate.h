#pragma once
// The application delegate: the engine asks it for the drawing-context attributes, tells it when
// launching has finished and when the application goes to the background and comes back.
#include "hop/application.h"

namespace hop {
class Node;
}

class AppDelegate final : public hop::Application {
 public:
  static constexpr const char* kBackgroundMusic = "ZNV_280721_BGMusic.mp3";

  // Red, green, blue and alpha 8 bits, depth 24, stencil 8, no multisampling.
  void initContextAttributes() override;
  // View, design surface, tall-layout flag, background music, then the start loading screen.
  bool applicationDidFinishLaunching() override;
  // Stop and restart the frame loop; nothing else changes.
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // The banner check of a level layer: while its vertical scale lies in [0.8, 0.81] it gets the
  // anchor (0.5, 0), y 100 and its vertical scale lowered by the banner's share of the screen
  // height (Plexora::getBannerHeight() / Device_Resosultion_Height); otherwise nothing changes.
  // A negative height, or one as tall as the layer's share of the screen, counts as no banner.
  static void GetBannerHeight(hop::Node* layer);
};
