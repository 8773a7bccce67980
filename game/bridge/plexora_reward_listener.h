#pragma once
// A screen that waits for the outcome of a reward video implements this and registers itself
// with Plexora::setPlexoraRewardListener. The calls arrive on the engine thread; a listener may
// remove itself (or register another) from inside any of them.
class PlexoraRewardListener {
 public:
  virtual ~PlexoraRewardListener() = default;
  virtual void onRewardAdLoaded() = 0;
  virtual void onRewardAdFailedToLoad() = 0;
  virtual void onUserEarnedReward() = 0;
};
