#pragma once
// A HostBridge for tests and headless runs: records every call and answers from scripted texts or
// from the emulated ad SDK (AdSdk, as the desktop host does), and runs the three reward callbacks
// on the engine thread. Without modal ads (the default) the SDK's full-window ads pass at once
// unseen, so that scripted runs keep their timing; with them they show and take the touches
// until their close button is tapped, as on the desktop.
//
// Everything here runs on the engine thread: the game calls it from there, and advance() must
// be called once per frame from there too (it delivers the SDK's callbacks).
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "adsdk/ad_sdk_host.h"

namespace hop {
class Engine;
}

class RecordingHost final : public AdSdkHost {
 public:
  struct Call {
    std::string javaClass, method, signature;
    std::vector<int> args;
    std::optional<std::string> result;  // string methods only
    bool found = true;                  // false: the method was marked missing
  };
  enum class RewardEvent { loaded, failed, earned };

  static constexpr double kVideoSeconds = AdSdk::kVideoSeconds;
  static constexpr double kSlowSeconds = AdSdk::kSlowSeconds;
  static constexpr int kBannerHeight = AdSdk::kBannerHeight;

  // Without modal ads unless the options ask for them.
  explicit RecordingHost(AdMode mode = AdMode::ready, AdSdk::Options options = {.modal = false});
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
  // Runs it from advance() once the given game seconds have passed (not the SDK's doing).
  void fireLater(RewardEvent event, double delaySeconds);

  // Moves the host's clock on by dt seconds and delivers what has become due, in time order.
  void advance(double dt);
  // Calls advance at the start of every frame of engine until this host is destroyed or attached
  // elsewhere, one frame behind the game clock: the SDK acts on the frame just finished, as the
  // desktop host's does right before each step. The engine's trace, input and screen serve the
  // SDK from now on. (Without it, the owner calls advance.)
  void attach(hop::Engine& engine);
  double clock() const { return clock_; }

 private:
  void deliver(AdSdk::Callback callback) override { owed_.push_back(callback); }

  struct Later {
    double at;
    RewardEvent event;
  };
  std::vector<Call> calls_;
  std::unordered_map<std::string, std::optional<std::string>> answers_;
  std::unordered_set<std::string> missing_;
  std::vector<AdSdk::Callback> owed_;
  std::vector<Later> later_;
  double clock_ = 0;
  std::shared_ptr<RecordingHost*> pump_;  // the frame hook's handle back to this host
};
