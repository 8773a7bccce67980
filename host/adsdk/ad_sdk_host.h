#pragma once
// What the desktop and recording hosts share: the game's bridge calls answered by one emulated
// ad SDK (AdSdk), the script's control of it, touches on its ads and banners, and, once an
// engine is bound, `host` trace lines of what a player sees, the finger taken from the game when
// a full-window ad opens and the store page opened by the backend.
//
// `host` trace lines: {"op":"show","ad":...,"close":[x,y,w,h],"closeAfter":3 (ads that make the
// player wait)}, {"op":"close-shown","ad":...}, {"op":"reward","ad":"rewardVideo"},
// {"op":"close","ad":...,"byUser":...,"watched":... (reward videos)}, {"op":"message","text":...},
// {"op":"click","ad":"banner"|"rectangleBanner"}, {"op":"open-url","url":...,"opened":...};
// the parent gate: {"op":"gate","event":"shown","way":"moreApps"|"rating"|"videoChannel","url":...,
// "question":...,"answers":[three numbers],"buttons":[x,y,w,h of each answer, one after the other],
// "close":[x,y,w,h]}, then
// {"op":"gate","event":"right"|"wrong"|"closed","way":...} (a right answer is followed by its
// open-url line); a gate that cannot show (no modal views) is {"op":"gate","event":"closed",
// "way":...,"seen":false}. Every line ends with "at": the host's clock (the engine's running time,
// which is also the script's), from which on a script command finds what the line tells. The
// line's `t` is game time, which stands still while the game is covered.
//
// While a full-window ad or page, the rating dialog or the parent gate shows, the game is covered
// (hop::Engine::setCovered): in the background, its frame loop and sounds stopped, until the last
// of them has gone.
//
// Engine thread only. A host calls advanceTo() once per frame, right before the engine's step,
// with the running time (hop::Director::runningTime) of the frame just finished; the callbacks
// then due go to deliver(), which must have them run at the start of that step.
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "adsdk/ad_control.h"
#include "adsdk/ad_sdk.h"
#include "bridge/host_bridge.h"

namespace hop {
class Engine;
}

class AdSdkHost : public HostBridge, public AdControl {
 public:
  AdSdkHost(AdMode mode, AdSdk::Options options) : sdk_(mode, options) {}

  // --- HostBridge ------------------------------------------------------------------------------
  void callVoid(const char* javaClass, const char* method, const char* signature,
                std::span<const int> args = {}) override;
  std::optional<std::string> callString(const char* javaClass, const char* method,
                                        const char* signature) override;

  // --- AdControl (the script) ------------------------------------------------------------------
  void setAdMode(AdMode mode) override;
  void reportReward(Reward event) override;
  void setInterstitialReady(bool ready) override { sdk_.setInterstitialReady(ready); }
  void setIconReady(bool ready) override { sdk_.setIconReady(ready); }
  void setBannerHeight(int pixels) override { sdk_.setBannerHeight(pixels); }
  AdMode adMode() const { return sdk_.mode(); }
  bool interstitialReady() const { return sdk_.interstitialReady(); }
  bool iconReady() const { return sdk_.iconReady(); }
  int bannerHeight() const { return sdk_.bannerHeight(); }

  // --- touches (design points of the screen) ---------------------------------------------------
  // What a touch beginning at p would land on when it is the host's (a full-window ad shows, or
  // p is on a banner), nullptr when it is the game's.
  const char* touchTarget(hop::Vec2 p) const { return sdk_.touchTarget(p); }
  // A full-window ad, a dialog or the parent gate shows: the game gets no input.
  bool modal() const { return sdk_.modal() != AdSdk::Modal::none || sdk_.gate().shown(); }
  AdSdk::Modal modalKind() const { return sdk_.modal(); }
  // What takes the input while modal(): "parentGate" or the ad's name.
  const char* modalName() const { return sdk_.gate().shown() ? "parentGate" : AdSdk::nameOf(sdk_.modal()); }
  void touchBegan(hop::Vec2 p);
  void back();

  const AdSdk& sdk() const { return sdk_; }

  // --- the game's own openURL (the video channel) ------------------------------------------------
  // The game asks the platform to open url: it goes through the parent gate like every way out.
  // True when it was opened at once (no gate).
  bool openUrlFromGame(const std::string& url);
  // What really opens an address (the platform's backend under the host's wrapper); unset, the
  // bound engine's backend.
  void setUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener_ = std::move(opener); }

 protected:
  // Trace, input and the screen's sizes come from this engine from now on (null: none).
  void bindEngine(hop::Engine* engine) { engine_ = engine; }
  hop::Engine* engine() const { return engine_; }
  // Moves the SDK on and delivers what is due; what a player sees of it is published at once or,
  // with publishLater, left for publish().
  void advanceTo(double now, bool publishLater = false);
  // Hands a callback to the engine thread, to run at the start of the coming step.
  virtual void deliver(AdSdk::Callback callback) = 0;
  // The game called a method the emulated SDK does not have.
  virtual void unknownMethod(const char* javaClass, const char* method, const char* signature) {}
  // Writes, logs and acts on what the SDK reports since the last time.
  void publish();

 private:
  void refreshLayout();

  AdSdk sdk_;
  hop::Engine* engine_ = nullptr;
  std::function<bool(const std::string&)> urlOpener_;
  bool lastOpened_ = false;
};

// The game's exported reward callback for an SDK callback.
void runRewardCallback(AdSdk::Callback callback);
