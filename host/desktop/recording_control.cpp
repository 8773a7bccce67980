/*
 * Passes the script's ad commands on to the recording host. Reward events go through the static
 * RecordingHost::fire instead of host_.
 */
#include "recording_control.h"

#include "recording/recording_host.h"

void RecordingControl::setAdMode(AdMode mode) { host_.setAdMode(mode); }

void RecordingControl::reportReward(Reward event) {
  // The two enums are matched by name, so their numeric order may differ.
  switch (event) {
    case Reward::loaded: RecordingHost::fire(RecordingHost::RewardEvent::loaded); break;
    case Reward::failed: RecordingHost::fire(RecordingHost::RewardEvent::failed); break;
    case Reward::earned: RecordingHost::fire(RecordingHost::RewardEvent::earned); break;
  }
}

void RecordingControl::setInterstitialReady(bool ready) { host_.setInterstitialReady(ready); }
void RecordingControl::setIconReady(bool ready) { host_.setIconReady(ready); }
void RecordingControl::setBannerHeight(int pixels) { host_.setBannerHeight(pixels); }
