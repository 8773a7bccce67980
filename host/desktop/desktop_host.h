#pragma once
// The desktop host application and its emulated ad SDK. It answers the game's bridge calls and
// draws what a phone would show over the game: full-window interstitial and app-open ads (a close
// button after 3 s; the game gets no input meanwhile), the top banner, the rectangle banner, the
// icon ad at the rectangle the game passes, reward videos (a 5 s countdown; only watching to the
// end pays the reward), the rating dialog, the sponsor video and the more-games page.
//
// None of it is part of the game's scene graph: the host draws its overlay with the renderer
// after the scene (drawOverlay), from nodes of its own that belong to no scene.
//
// Reward-video callbacks come from the host thread and reach the game through Director::post.
// Everything else runs on the engine thread. The SDK's clock is the game clock, so scripted runs
// see the same ads at the same moments every time.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "ad_control.h"
#include "bridge/host_bridge.h"
#include "hop/math.h"
#include "recording/ad_mode.h"

namespace hop {
class DrawContext;
class Engine;
}  // namespace hop

class HostOverlay;
class HostThread;

class DesktopHost final : public HostBridge, public AdControl {
 public:
  enum class Modal { none, interstitial, appOpen, rewardVideo, sponsorVideo, rating, moreApps };

  static constexpr double kCloseAfterSeconds = 3.0;  // interstitial and app-open ads
  static constexpr double kVideoSeconds = 5.0;       // reward and sponsor videos
  static constexpr double kSlowSeconds = 10.0;       // --ads slow
  static constexpr double kReloadSeconds = 2.0;      // the next interstitial after one was shown
  static constexpr int kBannerHeight = 50;           // pixels of a 960-pixel-high window

  DesktopHost(hop::Engine& engine, AdMode mode);
  ~DesktopHost() override;
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // --- HostBridge (engine thread) --------------------------------------------------------------
  void callVoid(const char* javaClass, const char* method, const char* signature,
                std::span<const int> args = {}) override;
  std::optional<std::string> callString(const char* javaClass, const char* method,
                                        const char* signature) override;

  // --- AdControl (the script) ------------------------------------------------------------------
  void setAdMode(AdMode mode) override;
  void reportReward(Reward event) override;
  void setInterstitialReady(bool ready) override { interstitialReady_ = ready; }
  void setIconReady(bool ready) override { iconReady_ = ready; }
  void setBannerHeight(int pixels) override;

  // --- frame (engine thread) -------------------------------------------------------------------
  // Before each frame's input: moves the SDK on to the game time and sends what has become due
  // to the host thread.
  void frame();
  // Right before each step: waits until the host thread has posted everything sent so far, so
  // that a callback lands in the same frame on every run.
  void sync();
  // At the end of each frame's drawing, over the scene.
  void drawOverlay(hop::DrawContext& dc);

  // --- input (design points) -------------------------------------------------------------------
  // A full-window ad or dialog is showing: every touch and the back key are the host's.
  bool modal() const { return modal_ != Modal::none; }
  Modal modalKind() const { return modal_; }
  // "interstitial", "appOpen", "rewardVideo", "sponsorVideo", "rating", "moreApps" or "none".
  static const char* nameOf(Modal kind);
  // A press on the host's buttons (close, rate, later, visit); elsewhere it does nothing.
  void touchBegan(hop::Vec2 p);
  // Closes what shows when it can be closed (as Android's back key does).
  void back();

  // Where the close button of the showing ad or page is (also given in its `host` trace line).
  hop::Rect closeButton() const;
  bool closeShown() const;
  double modalSeconds() const;  // how long the current one has been showing

 private:
  friend class HostOverlay;
  double now() const;
  void becomeReady();
  void open(Modal kind);
  void close(bool byUser);
  void post(void (*callback)());
  void trace(const char* op, const char* ad, bool withClose = false);
  const char* modalName() const;
  bool adsAvailable() const;
  void openStorePage();

  hop::Engine& engine_;
  std::unique_ptr<HostThread> thread_;
  std::unique_ptr<HostOverlay> overlay_;
  AdMode mode_ = AdMode::ready;
  std::optional<double> readyAt_;         // slow mode: when the SDK gets ready
  std::optional<double> interstitialAt_;  // when the next interstitial has loaded
  bool ready_ = false;                    // the SDK has started (banners, icons, interstitials)
  bool interstitialReady_ = false;
  bool iconReady_ = false;
  bool rewardReady_ = false;
  int bannerHeight_ = 0;        // pixels, once banners load
  bool bannerWanted_ = false;   // bannerAdTop was called and hideBanner not since
  bool rectangleShown_ = false;
  std::optional<hop::Rect> iconRect_;  // pixels, origin top-left, as the game passed it
  Modal modal_ = Modal::none;
  double modalSince_ = 0;
  bool rewardPaid_ = false;
};
