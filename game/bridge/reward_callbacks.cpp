#include "bridge/reward_callbacks.h"

#include "app/globals.h"
#include "bridge/bridge_call.h"
#include "bridge/plexora_reward_listener.h"

// The listener is read at the moment of each call: a screen may have replaced or removed it
// since the video was asked for.

void PlexoraOnRewardADLoaded() {
  traceHostCallback("PlexoraOnRewardADLoaded");
  LockManage = true;
  if (PlexoraRewardListener* l = plexoraRewardListener) l->onRewardAdLoaded();
}

void PlexoraOnRewardAdFailedToLoad() {
  traceHostCallback("PlexoraOnRewardAdFailedToLoad");
  if (PlexoraRewardListener* l = plexoraRewardListener) l->onRewardAdFailedToLoad();
}

void PlexoraOnUserEarnedReward() {
  traceHostCallback("PlexoraOnUserEarnedReward");
  if (PlexoraRewardListener* l = plexoraRewardListener) l->onUserEarnedReward();
}
