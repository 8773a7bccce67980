#pragma once
// The script's ad commands for the recording host of --headless runs.
#include "ad_control.h"

class RecordingHost;

class RecordingControl final : public AdControl {
 public:
  explicit RecordingControl(RecordingHost& host) : host_(host) {}
  void setAdMode(AdMode mode) override;
  // Runs the callback at once, on the engine thread (the recording host has no thread of its own).
  void reportReward(Reward event) override;
  void setInterstitialReady(bool ready) override;
  void setIconReady(bool ready) override;
  void setBannerHeight(int pixels) override;

 private:
  RecordingHost& host_;
};
