/*
 * Feeds the game's bridge calls, the script's commands and the player's touches into the emulated
 * SDK, then acts on what it reports. The SDK queues events, and publish() drains them: it opens
 * addresses, cancels touches, writes trace lines and last sets whether the game is covered. Reward
 * callbacks take a separate path, from the SDK through advanceTo() to deliver(). Without a bound
 * engine the SDK still runs, but nothing is traced or covered.
 */
#include "adsdk/ad_sdk_host.h"

#include <vector>

#include "bridge/reward_callbacks.h"
#include "hop/backend.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/input.h"
#include "hop/log.h"
#include "hop/trace.h"

// Calls the game's handler directly on the calling thread, so it belongs on the engine thread,
// where handlers may touch scene objects.
void runRewardCallback(AdSdk::Callback callback) {
  switch (callback) {
    case AdSdk::Callback::rewardLoaded: PlexoraOnRewardADLoaded(); break;
    case AdSdk::Callback::rewardFailed: PlexoraOnRewardAdFailedToLoad(); break;
    case AdSdk::Callback::rewardEarned: PlexoraOnUserEarnedReward(); break;
  }
}

void AdSdkHost::callVoid(const char* javaClass, const char* method, const char* signature,
                         std::span<const int> args) {
  // A method the SDK does not know only reaches the unknownMethod() hook; publish() runs either
  // way.
  if (!sdk_.call(javaClass, method, args)) unknownMethod(javaClass, method, signature);
  publish();
}

std::optional<std::string> AdSdkHost::callString(const char* javaClass, const char* method,
                                                 const char* signature) {
  std::optional<std::string> answer = sdk_.query(javaClass, method);
  if (!answer) unknownMethod(javaClass, method, signature);
  return answer;
}

void AdSdkHost::setAdMode(AdMode mode) {
  sdk_.setMode(mode);
  publish();
}

void AdSdkHost::reportReward(Reward event) {
  switch (event) {
    case Reward::loaded: sdk_.report(AdSdk::Callback::rewardLoaded); break;
    case Reward::failed: sdk_.report(AdSdk::Callback::rewardFailed); break;
    case Reward::earned: sdk_.report(AdSdk::Callback::rewardEarned); break;
  }
}

// Sizes are read again before each press and each advance, so a resized window is taken into
// account. Without an engine the SDK keeps the layout it has.
void AdSdkHost::refreshLayout() {
  if (!engine_) return;
  AdLayout layout;
  layout.design = engine_->director().designResolution();
  layout.window = engine_->backend().windowPixelSize();
  // One bad side replaces the whole design size: 0 x 640 becomes AdLayout's default width and
  // height, while the window size stays as read.
  if (layout.design.width <= 0 || layout.design.height <= 0) layout.design = AdLayout{}.design;
  sdk_.setLayout(layout);
}

void AdSdkHost::touchBegan(hop::Vec2 p) {
  refreshLayout();
  sdk_.press(p);
  publish();
}

void AdSdkHost::back() {
  sdk_.back();
  publish();
}

// With publishLater the callbacks still go out now, but the events stay queued until something
// calls publish().
void AdSdkHost::advanceTo(double now, bool publishLater) {
  refreshLayout();
  sdk_.advanceTo(now);
  if (!publishLater) publish();
  for (AdSdk::Callback c : sdk_.takeCallbacks()) deliver(c);
}

bool AdSdkHost::openUrlFromGame(const std::string& url) {
  // publish() sets this when it handles an openUrl event. It is cleared first because, when the
  // gate goes up and nothing opens yet, an earlier true would be returned.
  lastOpened_ = false;
  sdk_.leave(ParentGate::Way::videoChannel, url);
  publish();
  return lastOpened_;
}

namespace {
std::vector<double> rectField(const hop::Rect& r) { return {r.minX(), r.minY(), r.size.width, r.size.height}; }

const char* outcomeName(ParentGate::Outcome o) {
  switch (o) {
    case ParentGate::Outcome::none: return "shown";
    case ParentGate::Outcome::right: return "right";
    case ParentGate::Outcome::wrong: return "wrong";
    case ParentGate::Outcome::closed: return "closed";
  }
  return "shown";
}
}  // namespace

void AdSdkHost::publish() {
  using Kind = AdSdk::Event::Kind;
  for (const AdSdk::Event& e : sdk_.takeEvents()) {
    const char* ad = AdSdk::nameOf(e.ad);
    if (e.kind == Kind::note) {
      hop::log(hop::LogLevel::info, "host: " + e.text);
      continue;
    }
    bool opened = false;
    if (e.kind == Kind::openUrl) {
      // A set opener decides alone: if it returns false, the backend is not tried. With neither
      // opener nor engine, opened stays false.
      if (urlOpener_)
        opened = urlOpener_(e.text);
      else if (engine_)
        opened = engine_->backend().openURL(e.text);
      lastOpened_ = opened;
    }
    // The finger that opened the gate (on the video button) ends on the game as it would without
    // the gate; only the touches after it are the gate's.
    const bool gateShown = e.kind == Kind::gate && e.gateOutcome == ParentGate::Outcome::none;
    // A finger that was on the game is now on the ad: the game sees its touch cancelled.
    if (e.kind == Kind::show && engine_)
      if (const hop::Touch* t = engine_->input().touch(0)) engine_->input().touchCancelled(t->location(), 0);
    // Only the tracing is skipped from here; the address is already opened and the touch already
    // cancelled.
    if (!engine_ || !engine_->trace().enabled()) continue;
    std::vector<hop::TraceField> f;
    switch (e.kind) {
      case Kind::show: {
        f = {{"op", "show"}, {"ad", ad}};
        const hop::Rect r = sdk_.layout().closeButton();
        f.push_back({"close", std::vector<double>{r.minX(), r.minY(), r.size.width, r.size.height}});
        if (e.ad == AdSdk::Modal::interstitial || e.ad == AdSdk::Modal::appOpen)
          f.push_back({"closeAfter", AdSdk::kCloseAfterSeconds});
        break;
      }
      case Kind::closeShown: f = {{"op", "close-shown"}, {"ad", ad}}; break;
      case Kind::reward: f = {{"op", "reward"}, {"ad", ad}}; break;
      case Kind::close:
        f = {{"op", "close"}, {"ad", ad}, {"byUser", e.byUser}};
        if (e.ad == AdSdk::Modal::rewardVideo) f.push_back({"watched", e.watched});
        break;
      case Kind::message: f = {{"op", "message"}, {"text", e.text}}; break;
      case Kind::click: f = {{"op", "click"}, {"ad", e.text}}; break;
      case Kind::openUrl: f = {{"op", "open-url"}, {"url", e.text}, {"opened", opened}}; break;
      case Kind::gate: {
        f = {{"op", "gate"}, {"event", outcomeName(e.gateOutcome)}, {"way", ParentGate::nameOf(e.way)}};
        if (!e.seen) f.push_back({"seen", false});
        if (!gateShown) break;
        const ParentGate& gate = sdk_.gate();
        const hop::Size d = sdk_.layout().design;
        std::vector<int> answers;
        std::vector<double> buttons;
        // The rectangles are flattened, four numbers per answer, so answer 2 starts at buttons[8]
        // and three answers give 12 numbers.
        for (int i = 0; i < ParentGate::kAnswers; ++i) {
          answers.push_back(gate.answers()[i]);
          for (double v : rectField(ParentGate::answerButton(d, i))) buttons.push_back(v);
        }
        f.push_back({"url", e.text});
        f.push_back({"question", gate.question()});
        f.push_back({"answers", answers});
        f.push_back({"buttons", buttons});
        f.push_back({"close", rectField(ParentGate::closeButton(d))});
        break;
      }
      case Kind::note: break;
    }
    f.push_back({"at", engine_->director().runningTime()});
    engine_->trace().write("host", f);
  }
  // Behind a full-window view or a dialog of the host's the game stands still, as behind another
  // activity on a phone; it goes on once the last of them has gone.
  if (engine_) engine_->setCovered(modal());
}
