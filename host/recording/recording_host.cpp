#include "recording/recording_host.h"

#include <algorithm>
#include <cstring>

#include "bridge/reward_callbacks.h"
#include "hop/director.h"
#include "hop/engine.h"

namespace {

// Re-posts itself so that it runs at the start of every frame; stops once the host is gone.
void pumpFrame(hop::Engine* engine, std::weak_ptr<RecordingHost*> host, double lastTime) {
  std::shared_ptr<RecordingHost*> alive = host.lock();
  if (!alive) return;
  double now = engine->director().time();
  (*alive)->advance(now - lastTime);
  engine->director().post([engine, host, now] { pumpFrame(engine, host, now); });
}

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
}  // namespace

RecordingHost::RecordingHost(AdMode mode) { setAdMode(mode); }

void RecordingHost::callVoid(const char* javaClass, const char* method, const char* signature,
                             std::span<const int> args) {
  bool found = !missing_.contains(method);
  calls_.push_back({javaClass, method, signature, {args.begin(), args.end()}, std::nullopt, found});
  if (found && same(javaClass, kPlexoraClass) && same(method, "RewardVideoAD")) {
    onRewardVideoRequested();
  }
}

std::optional<std::string> RecordingHost::callString(const char* javaClass, const char* method,
                                                     const char* signature) {
  std::optional<std::string> result;
  bool found = !missing_.contains(method);
  if (found) {
    if (auto it = answers_.find(method); it != answers_.end()) {
      result = it->second;
    } else if (same(method, "isLoadinterstitialAd")) {
      result = interstitialReady_ ? "YES" : "NO";
    } else if (same(method, "isIconLoaded")) {
      result = iconReady_ ? "YES" : "NO";
    } else if (same(method, "bannerHeight")) {
      result = std::to_string(bannerHeight_);
    }
  }
  calls_.push_back({javaClass, method, signature, {}, result, found});
  return result;
}

int RecordingHost::count(std::string_view method) const {
  return static_cast<int>(
      std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

const RecordingHost::Call* RecordingHost::last(std::string_view method) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
    if (it->method == method) return &*it;
  }
  return nullptr;
}

void RecordingHost::setAnswer(const std::string& method, std::optional<std::string> text) {
  answers_[method] = std::move(text);
}

void RecordingHost::clearAnswer(const std::string& method) { answers_.erase(method); }

void RecordingHost::setMissing(const std::string& method, bool missing) {
  if (missing) {
    missing_.insert(method);
  } else {
    missing_.erase(method);
  }
}

void RecordingHost::fire(RewardEvent event) {
  switch (event) {
    case RewardEvent::loaded: PlexoraOnRewardADLoaded(); break;
    case RewardEvent::failed: PlexoraOnRewardAdFailedToLoad(); break;
    case RewardEvent::earned: PlexoraOnUserEarnedReward(); break;
  }
}

void RecordingHost::fireLater(RewardEvent event, double delaySeconds) {
  pending_.push_back({clock_ + std::max(0.0, delaySeconds), event, Effect::none});
}

void RecordingHost::setAdMode(AdMode mode) {
  mode_ = mode;
  readyAt_.reset();
  // A video that is playing still pays its reward, but what the old mode had loaded is gone.
  std::erase_if(pending_, [](const Pending& p) { return p.effect == Effect::videoLoaded; });
  interstitialReady_ = iconReady_ = rewardReady_ = false;
  bannerHeight_ = 0;
  switch (mode) {
    case AdMode::ready: becomeReady(); break;
    case AdMode::slow: readyAt_ = clock_ + kSlowSeconds; break;
    case AdMode::none: break;
    case AdMode::fail:
      interstitialReady_ = iconReady_ = true;
      bannerHeight_ = kBannerHeight;
      break;
  }
}

void RecordingHost::becomeReady() {
  interstitialReady_ = iconReady_ = true;
  bannerHeight_ = kBannerHeight;
  // The SDK preloads a reward video and reports it on the next frame.
  pending_.push_back({clock_, RewardEvent::loaded, Effect::videoLoaded});
}

void RecordingHost::onRewardVideoRequested() {
  if (mode_ == AdMode::none || videoPlaying_) return;  // nothing loads / already showing one
  if (!rewardReady_) {
    pending_.push_back({clock_, RewardEvent::failed, Effect::none});
    return;
  }
  rewardReady_ = false;
  videoPlaying_ = true;
  // Watched to its end: the reward, then the next video is loaded.
  pending_.push_back({clock_ + kVideoSeconds, RewardEvent::earned, Effect::videoEnded});
  pending_.push_back({clock_ + kVideoSeconds, RewardEvent::loaded, Effect::videoLoaded});
}

void RecordingHost::advance(double dt) {
  clock_ += std::max(0.0, dt);
  if (readyAt_ && clock_ >= *readyAt_) {
    readyAt_.reset();
    becomeReady();
  }
  // One at a time: a callback may ask for another video, which adds to pending_.
  for (;;) {
    auto due = pending_.end();
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (it->at <= clock_ && (due == pending_.end() || it->at < due->at)) due = it;
    }
    if (due == pending_.end()) break;
    Pending p = *due;
    pending_.erase(due);
    if (p.effect == Effect::videoEnded) videoPlaying_ = false;
    if (p.effect == Effect::videoLoaded) rewardReady_ = true;
    fire(p.event);
  }
}

void RecordingHost::attach(hop::Engine& engine) {
  pump_ = std::make_shared<RecordingHost*>(this);
  std::weak_ptr<RecordingHost*> handle = pump_;
  hop::Engine* e = &engine;
  double start = engine.director().time();
  engine.director().post([e, handle, start] { pumpFrame(e, handle, start); });
}
