#pragma once
// The desktop host application and its emulated ad SDK (AdSdk, shared with the recording host).
// It answers the game's bridge calls and draws what a phone would show over the game:
// full-window interstitial and app-open ads (a close button after 3 s; the game gets no input
// meanwhile and, as behind every full-window view and dialog here, stands still: AdSdkHost), the top banner, the rectangle banner (both take the touches that land on them),
// the icon ad at the rectangle the game passes, reward videos (a 5 s countdown; only watching to
// the end pays the reward), a short message when no video can be played, the rating dialog, the
// sponsor video and the more-games page.
//
// None of it is part of the game's scene graph: the host draws its overlay with the renderer
// after the scene (drawOverlay), from nodes of its own that belong to no scene.
//
// Reward-video callbacks come from the host thread and reach the game through Director::post.
// Everything else runs on the engine thread. The SDK's clock is the engine's running time (the
// game time plus the time the game stood behind the host's views), so scripted runs see the same
// ads at the same moments every time and an ad's countdown runs while the game stands still.
#include <cstdint>
#include <memory>

#include "adsdk/ad_sdk_host.h"

namespace hop {
class DrawContext;
class Engine;
}  // namespace hop

class HostOverlay;
class HostThread;

class DesktopHost final : public AdSdkHost {
 public:
  using Modal = AdSdk::Modal;

  static constexpr double kCloseAfterSeconds = AdSdk::kCloseAfterSeconds;
  static constexpr double kVideoSeconds = AdSdk::kVideoSeconds;

  // parentGate: every way out of the game waits for a grown-up's answer (questions drawn from a
  // stream of the host's own, seeded with gateSeed).
  DesktopHost(hop::Engine& engine, AdMode mode, bool parentGate = true, std::uint32_t gateSeed = 5489u);
  ~DesktopHost() override;
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // --- frame (engine thread) -------------------------------------------------------------------
  // Before each frame's input (nothing to do: the SDK moves on in sync()).
  void frame() {}
  // Right before each step: moves the SDK on to the game time, sends what has become due to the
  // host thread and waits until the thread has posted everything sent so far, so that a callback
  // lands in the same frame on every run.
  void sync();
  // At the end of each frame's drawing, over the scene.
  void drawOverlay(hop::DrawContext& dc);

  static const char* nameOf(Modal kind) { return AdSdk::nameOf(kind); }
  // Where the close button of the showing ad or page is (also given in its `host` trace line).
  hop::Rect closeButton() const { return sdk().layout().closeButton(); }
  bool closeShown() const { return sdk().closeShown(); }
  double modalSeconds() const { return sdk().modalSeconds(); }

 private:
  void deliver(AdSdk::Callback callback) override;
  void unknownMethod(const char* javaClass, const char* method, const char* signature) override;

  hop::Engine& engine_;
  std::unique_ptr<HostThread> thread_;
  std::unique_ptr<HostOverlay> overlay_;
  std::shared_ptr<DesktopHost*> alive_;  // lets a posted task find this host, or learn it is gone
};
