#pragma once
// A HostBridge for tests and headless runs: records every call, answers queries from scripted
// texts or from an emulated ad SDK (AdMode), and fires the three reward callbacks.
//
// Everything here runs on the engine thread: the game calls it from there, and advance() must
// be called once per frame from there too (it delivers the SDK's delayed callbacks).
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bridge/host_bridge.h"
#include "recording/ad_mode.h"

namespace hop {
class Engine;
}

class RecordingHost final : public HostBridge {
 public:
  struct Call {
    std::string javaClass, method, signature;
    std::vector<int> args;
    std::optional<std::string> result;  // string methods only
    bool found = true;                  // false: the method was marked missing
  };
  enum class RewardEvent { loaded, failed, earned };

  // Seconds between asking for a reward video and its reward (the video is watched to its end).
  static constexpr double kVideoSeconds = 5.0;
  // How long AdMode::slow takes to get ready.
  static constexpr double kSlowSeconds = 10.0;
  // The banner height reported once banners load, in pixels.
  static constexpr int kBannerHeight = 50;

  explicit RecordingHost(AdMode mode = AdMode::ready);
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  void callVoid(const char* javaClass, const char* method, const char* signature,
                std::span<const int> args = {}) override;
  std::optional<std::string> callString(const char* javaClass, const char* method,
                                        const char* signature) override;

  // The call log, oldest first.
  const std::vector<Call>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  int count(std::string_view method) const;
  const Call* last(std::string_view method) const;  // null when never called

  // A fixed answer for a string method (nullopt: the method returns null). It wins over the
  // emulated SDK state until cleared.
  void setAnswer(const std::string& method, std::optional<std::string> text);
  void clearAnswer(const std::string& method);
  // A missing method: void calls do nothing, queries return nullopt. Calls are still logged.
  void setMissing(const std::string& method, bool missing = true);

  // Runs the callback now, as the host's own thread would after posting it.
  static void fire(RewardEvent event);
  // Runs it from advance() once the given game seconds have passed.
  void fireLater(RewardEvent event, double delaySeconds);

  // The emulated SDK. Setting a mode takes effect from the current clock on.
  void setAdMode(AdMode mode);
  AdMode adMode() const { return mode_; }
  void setInterstitialReady(bool ready) { interstitialReady_ = ready; }
  void setIconReady(bool ready) { iconReady_ = ready; }
  void setBannerHeight(int pixels) { bannerHeight_ = pixels; }
  bool interstitialReady() const { return interstitialReady_; }
  bool iconReady() const { return iconReady_; }
  int bannerHeight() const { return bannerHeight_; }

  // Moves the host's clock on by dt seconds and delivers what has become due, in time order.
  void advance(double dt);
  // Calls advance at the start of every frame of engine, with the game time that passed, until
  // this host is destroyed or attached elsewhere. (Without it, the owner calls advance.)
  void attach(hop::Engine& engine);
  double clock() const { return clock_; }

 private:
  enum class Effect { none, videoLoaded, videoEnded };
  struct Pending {
    double at;
    RewardEvent event;
    Effect effect;
  };
  void becomeReady();
  void onRewardVideoRequested();

  std::vector<Call> calls_;
  std::unordered_map<std::string, std::optional<std::string>> answers_;
  std::unordered_set<std::string> missing_;
  std::vector<Pending> pending_;
  AdMode mode_ = AdMode::ready;
  double clock_ = 0;
  std::optional<double> readyAt_;  // slow mode: when the SDK gets ready
  bool interstitialReady_ = false;
  bool iconReady_ = false;
  int bannerHeight_ = 0;
  bool rewardReady_ = false;  // a reward video is loaded
  bool videoPlaying_ = false;
  std::shared_ptr<RecordingHost*> pump_;  // the frame hook's handle back to this host
};
