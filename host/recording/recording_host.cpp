#include "recording/recording_host.h"

#include <algorithm>
#include <utility>

#include "bridge/reward_callbacks.h"
#include "hop/director.h"
#include "hop/engine.h"

namespace {

// Re-posts itself so that it runs at the start of every frame; stops once the host is gone. It
// moves the host on by the length of the frame before this one, so that the host's clock reads
// the time at which the last frame ended. The host's clock is the engine's running time: it goes
// on while the game stands still behind the host's own views.
void pumpFrame(hop::Engine* engine, std::weak_ptr<RecordingHost*> host, double lastTime, double lastDt) {
  std::shared_ptr<RecordingHost*> alive = host.lock();
  if (!alive) return;
  const double now = engine->director().runningTime();
  (*alive)->advance(lastDt);
  engine->director().post([engine, host, now, lastTime] { pumpFrame(engine, host, now, now - lastTime); });
}

}  // namespace

RecordingHost::RecordingHost(AdMode mode, AdSdk::Options options) : AdSdkHost(mode, options) {}

void RecordingHost::callVoid(const char* javaClass, const char* method, const char* signature,
                             std::span<const int> args) {
  const bool found = !missing_.contains(method);
  // Logged before the SDK acts, whereas callString() has to wait for the result it logs.
  calls_.push_back({javaClass, method, signature, {args.begin(), args.end()}, std::nullopt, found});
  if (found) AdSdkHost::callVoid(javaClass, method, signature, args);
}

std::optional<std::string> RecordingHost::callString(const char* javaClass, const char* method,
                                                     const char* signature) {
  std::optional<std::string> result;
  const bool found = !missing_.contains(method);
  if (found) {
    // The key decides, not the value, so a scripted nullopt counts as an answer and keeps the SDK
    // from being asked.
    if (auto it = answers_.find(method); it != answers_.end())
      result = it->second;
    else
      result = AdSdkHost::callString(javaClass, method, signature);
  }
  calls_.push_back({javaClass, method, signature, {}, result, found});
  return result;
}

int RecordingHost::count(std::string_view method) const {
  return static_cast<int>(
      std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

const RecordingHost::Call* RecordingHost::last(std::string_view method) const {
  // Searches from the newest call back. The pointer leads into calls_, so a further logged call or
  // clearCalls() can invalidate it.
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
  // A negative delay counts as zero, and even then the event waits for advance().
  later_.push_back({clock_ + std::max(0.0, delaySeconds), event});
}

void RecordingHost::advance(double dt) {
  clock_ += std::max(0.0, dt);
  advanceTo(clock_);
  // What a callback asks of the SDK is owed from the next frame on, as on the desktop.
  for (AdSdk::Callback c : std::exchange(owed_, {})) runRewardCallback(c);
  // The earliest event is erased before it fires and the search starts afresh each round, because
  // a callback may add to later_. With the clock at 2, events stored for 2 and 1 fire as 1, then
  // 2; equal times keep the order in which they were added.
  for (;;) {
    auto due = std::min_element(later_.begin(), later_.end(),
                                [](const Later& a, const Later& b) { return a.at < b.at; });
    if (due == later_.end() || due->at > clock_) break;
    const RewardEvent event = due->event;
    later_.erase(due);
    fire(event);
  }
}

void RecordingHost::attach(hop::Engine& engine) {
  bindEngine(&engine);
  pump_ = std::make_shared<RecordingHost*>(this);
  std::weak_ptr<RecordingHost*> handle = pump_;
  hop::Engine* e = &engine;
  const double start = engine.director().runningTime();
  engine.director().post([e, handle, start] { pumpFrame(e, handle, start, 0); });
}
