#pragma once
// What the script can do to the ad SDK, whichever host stands behind the game: change how it
// behaves (--ads) and have it report things. Engine thread only.
#include "adsdk/ad_mode.h"

class AdControl {
 public:
  enum class Reward { loaded, failed, earned };
  virtual ~AdControl() = default;
  virtual void setAdMode(AdMode mode) = 0;
  // The SDK reports the reward-video event (loaded also makes a video ready, failed takes it away).
  virtual void reportReward(Reward event) = 0;
  virtual void setInterstitialReady(bool ready) = 0;
  virtual void setIconReady(bool ready) = 0;
  // The height "bannerHeight" answers, in pixels (0: no banner).
  virtual void setBannerHeight(int pixels) = 0;
};
