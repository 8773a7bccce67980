#pragma once
// The three reward-video events the ad SDK reports. Hosts receive them on their own threads and
// must hand them to the engine thread (hop's Director::post); these functions run there.
void PlexoraOnRewardADLoaded();
void PlexoraOnRewardAdFailedToLoad();
void PlexoraOnUserEarnedReward();
