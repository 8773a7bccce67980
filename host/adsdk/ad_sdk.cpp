/*
 * Emulates an ad SDK as a state machine driven by a host-supplied clock. The game's Java calls
 * come in through call() and query(), which change what is wanted or open a full-window ad.
 * Touches and the back key go through press() and back(). advanceTo() compares the stored
 * deadlines with the new time, loading ads, paying rewards and ending timed videos. Nothing is
 * delivered directly: results pile up in two queues, callbacks for the game and events for the
 * player's view, which the host empties with takeCallbacks() and takeEvents() after moving the
 * clock.
 */
#include "adsdk/ad_sdk.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr std::string_view kPlexora = "Plexora", kAdSponsor = "AdSponsor", kNativeAd = "PXRNativeJNI";
}  // namespace

// The options must be stored before setMode() runs, because becomeReady() reads the banner height
// from them. In the ready and fail modes a reward callback is therefore already queued when
// construction ends.
AdSdk::AdSdk(AdMode mode, Options options) : options_(options), gate_(options.gateSeed) { setMode(mode); }

// Scales with the window height: 1920 pixels give 50 * 1920 / 960 = 100, and 540 give 28.125,
// rounded to 28. The minimum of 1 keeps a tiny window from yielding 0, which would mean no banner.
int AdSdk::bannerHeightFor(float windowPixelHeight) {
  return std::max(1, static_cast<int>(std::lround(kBannerHeight * windowPixelHeight / 960.0)));
}

// --- state ---------------------------------------------------------------------------------------

void AdSdk::setMode(AdMode mode) {
  mode_ = mode;
  // Pending load times go too, or a deadline set under the old mode would make ads ready under the
  // new one. The open ad, an unseen video's end time and the game's banner and icon wishes are
  // left as they are.
  readyAt_.reset();
  interstitialAt_.reset();
  ready_ = interstitialReady_ = iconReady_ = rewardReady_ = false;
  bannerHeight_ = 0;
  // What the old mode loaded and has not reported yet is gone; a video that plays still pays.
  std::erase(callbacks_, Callback::rewardLoaded);
  switch (mode) {
    case AdMode::ready:
    case AdMode::fail: becomeReady(); break;
    case AdMode::slow: readyAt_ = now_ + kSlowSeconds; break;
    case AdMode::none: break;
  }
}

void AdSdk::becomeReady() {
  ready_ = true;
  interstitialReady_ = iconReady_ = true;
  bannerHeight_ = options_.bannerHeight;
  preloadReward();
}

// The SDK loads a reward video and reports how that went.
void AdSdk::preloadReward() {
  if (mode_ == AdMode::fail) {
    rewardReady_ = false;
    owe(Callback::rewardFailed);
  } else {
    rewardReady_ = true;
    owe(Callback::rewardLoaded);
  }
}

// The ready flag changes at once while the callback waits in the queue, so a video can be
// requested before the game has heard that it loaded.
void AdSdk::report(Callback callback) {
  if (callback == Callback::rewardLoaded) rewardReady_ = true;
  if (callback == Callback::rewardFailed) rewardReady_ = false;
  owe(callback);
}

void AdSdk::advanceTo(double now) {
  // A time earlier than the current one leaves the clock where it is, so deadlines already passed
  // cannot come back.
  now_ = std::max(now_, now);
  if (readyAt_ && now_ >= *readyAt_) {
    readyAt_.reset();
    becomeReady();
  }
  if (interstitialAt_ && now_ >= *interstitialAt_) {
    interstitialAt_.reset();
    interstitialReady_ = true;
  }
  if (videoEndsAt_ && now_ >= *videoEndsAt_) {
    videoEndsAt_.reset();
    // The reward is queued before videoEnded() queues the result of the next load, so the game
    // hears of the payment first.
    owe(Callback::rewardEarned);
    videoEnded();
  }
  // Paying does not close the video; it stays until the player closes it. Opened at 12 s, it pays
  // on the first advance at or past 17 s, and rewardPaid_ keeps later frames from paying again.
  // Closed before that, it pays nothing.
  if (modal_ == Modal::rewardVideo && !rewardPaid_ && modalSeconds() >= kVideoSeconds) {
    rewardPaid_ = true;
    event(Event::Kind::reward, modal_);
    owe(Callback::rewardEarned);
  }
  if (modal_ == Modal::sponsorVideo && modalSeconds() >= kVideoSeconds) close(false);
  if (modal_ != Modal::none && !closeSaid_ && closeShown()) {
    closeSaid_ = true;
    event(Event::Kind::closeShown, modal_);
  }
}

std::vector<AdSdk::Callback> AdSdk::takeCallbacks() { return std::exchange(callbacks_, {}); }

std::vector<AdSdk::Event> AdSdk::takeEvents() { return std::exchange(events_, {}); }

void AdSdk::event(Event::Kind kind, Modal ad, std::string text, bool byUser, bool watched) {
  events_.push_back({kind, ad, byUser, watched, std::move(text)});
}

void AdSdk::note(std::string text) {
  if (options_.modal) event(Event::Kind::note, modal_, std::move(text));
}

void AdSdk::say(std::string text) {
  // Copied here, since the text is moved into the event below.
  message_ = text;
  messageUntil_ = now_ + kMessageSeconds;
  event(Event::Kind::message, Modal::none, std::move(text));
}

std::optional<std::string> AdSdk::message() const {
  if (messageUntil_ < 0 || now_ >= messageUntil_) return std::nullopt;
  return message_;
}

std::optional<hop::Rect> AdSdk::icon() const {
  // The rectangle is kept while no icon is loaded, so an icon asked for early appears as soon as
  // one is ready.
  if (!iconRect_ || !iconReady_) return std::nullopt;
  return iconRect_;
}

// --- the Java methods ------------------------------------------------------------------------------

bool AdSdk::call(std::string_view javaClass, std::string_view method, std::span<const int> args) {
  if (javaClass == kPlexora) {
    if (method == "moreApps") {
      open(Modal::moreApps);
    } else if (method == "RewardVideoAD") {
      requestReward();
    } else if (method == "interstitialAd") {
      showInterstitial();
    } else if (method == "showIconAd") {
      // Anything but four numbers with a positive width and height takes the icon away.
      if (args.size() == 4 && args[2] > 0 && args[3] > 0)
        iconRect_ = layout_.fromPixels({float(args[0]), float(args[1]), float(args[2]), float(args[3])});
      else
        iconRect_.reset();
    } else if (method == "bannerAdTop") {
      bannerWanted_ = true;
    } else if (method == "hideBanner") {
      bannerWanted_ = false;
    } else if (method == "showRectangleBanner") {
      rectangleWanted_ = true;
    } else if (method == "rectangleBannerHide") {
      rectangleWanted_ = false;
    } else {
      return false;
    }
    // True means the method is known, even if its ad was ignored or not ready.
    return true;
  }
  if (javaClass == kAdSponsor) {
    if (method == "AppOpenMethod") {
      if (ready_) open(Modal::appOpen);
    } else if (method == "Review_Popup") {
      open(Modal::rating);
    } else if (method == "showVideoSponsorAdsMethod") {
      open(Modal::sponsorVideo);
    } else {
      return false;
    }
    return true;
  }
  if (javaClass == kNativeAd && method == "hideNativeAds") {
    iconRect_.reset();
    return true;
  }
  return false;
}

std::optional<std::string> AdSdk::query(std::string_view javaClass, std::string_view method) const {
  if (javaClass != kPlexora) return std::nullopt;
  if (method == "isLoadinterstitialAd") return interstitialReady_ ? "YES" : "NO";
  if (method == "isIconLoaded") return iconReady_ ? "YES" : "NO";
  // The loaded banner's height, whether or not it shows at the moment.
  if (method == "bannerHeight") return std::to_string(bannerHeight_);
  return std::nullopt;
}

void AdSdk::requestReward() {
  if (modal_ != Modal::none || videoEndsAt_) {
    note(std::string("reward video asked for while a ") +
         (videoEndsAt_ ? "rewardVideo" : nameOf(modal_)) + " shows; ignored");
    return;
  }
  if (!rewardReady_) {
    // As SDKs do, the player is told; the game hears of it unless nothing is there to load.
    say(kNoVideoMessage);
    if (mode_ != AdMode::none) owe(Callback::rewardFailed);
    return;
  }
  rewardReady_ = false;
  if (options_.modal)
    open(Modal::rewardVideo);
  else
    videoEndsAt_ = now_ + kVideoSeconds;
}

void AdSdk::showInterstitial() {
  if (!interstitialReady_ || modal_ != Modal::none) {
    note("no interstitial ad to show");
    return;
  }
  interstitialReady_ = false;
  // Reloading is scheduled only once the SDK has started. An interstitial made ready by the script
  // in mode none is used up without a successor.
  if (ready_) interstitialAt_ = now_ + kReloadSeconds;
  open(Modal::interstitial);
}

// After a video the SDK loads the next one.
void AdSdk::videoEnded() {
  // A video that outlives a switch to none, or to slow before its 10 s are up, still ends normally
  // but loads no successor.
  if (ready_) preloadReward();
}

// --- full-window ads ---------------------------------------------------------------------------

const char* AdSdk::nameOf(Modal kind) {
  switch (kind) {
    case Modal::none: return "none";
    case Modal::interstitial: return "interstitial";
    case Modal::appOpen: return "appOpen";
    case Modal::rewardVideo: return "rewardVideo";
    case Modal::sponsorVideo: return "sponsorVideo";
    case Modal::rating: return "rating";
    case Modal::moreApps: return "moreApps";
  }
  return "none";
}

bool AdSdk::closeShown() const {
  switch (modal_) {
    case Modal::interstitial:
    case Modal::appOpen: return modalSeconds() >= kCloseAfterSeconds;
    case Modal::rewardVideo:
    case Modal::sponsorVideo:
    case Modal::moreApps: return true;
    case Modal::rating:  // it has its own two buttons
    case Modal::none: return false;
  }
  return false;
}

void AdSdk::open(Modal kind) {
  if (!options_.modal) return;  // passes unseen
  if (modal_ != Modal::none) {
    note(std::string(nameOf(kind)) + " asked for while a " + nameOf(modal_) + " shows; ignored");
    return;
  }
  modal_ = kind;
  modalSince_ = now_;
  rewardPaid_ = false;
  // Must follow the two assignments above, which closeShown() reads. Ads closable from the start
  // count as already announced, so the closeShown event is sent just for interstitial and app-open
  // ads, after their 3 s.
  closeSaid_ = closeShown();
  event(Event::Kind::show, kind);
}

void AdSdk::close(bool byUser) {
  if (modal_ == Modal::none) return;
  const Modal was = modal_;
  // Recorded while modal_ and rewardPaid_ still describe the ad that is closing.
  event(Event::Kind::close, was, {}, byUser, was == Modal::rewardVideo && rewardPaid_);
  modal_ = Modal::none;
  if (was == Modal::rewardVideo) videoEnded();
}

const char* AdSdk::touchTarget(hop::Vec2 p) const {
  if (!options_.modal) return nullptr;
  if (gate_.shown()) return "parentGate";
  if (modal_ != Modal::none) return nameOf(modal_);
  if (rectangleShown() && layout_.rectangleBanner().containsPoint(p)) return "rectangleBanner";
  if (bannerShown() && layout_.topBanner(bannerHeight_).containsPoint(p)) return "banner";
  return nullptr;
}

void AdSdk::press(hop::Vec2 p) {
  if (gate_.shown()) {
    answered(gate_.press(layout_.design, p));
    return;
  }
  if (modal_ == Modal::none) {
    // With no gate and no full-window ad, touchTarget() can only name a banner or return null, and
    // null leaves the touch to the game.
    if (const char* banner = touchTarget(p)) event(Event::Kind::click, Modal::none, banner, true);
    return;
  }
  if (closeShown() && layout_.closeButton().containsPoint(p)) {
    close(true);
  } else if (modal_ == Modal::rating) {
    if (layout_.rateButton().containsPoint(p)) {
      leave(ParentGate::Way::rating, kStorePage);
      if (!gate_.shown()) close(true);  // else the gate's answer closes it
    } else if (layout_.laterButton().containsPoint(p)) {
      close(true);
    }
  } else if (modal_ == Modal::moreApps && layout_.visitButton().containsPoint(p)) {
    leave(ParentGate::Way::moreApps, kStorePage);
  }
}

void AdSdk::back() {
  if (gate_.shown()) {
    answered(gate_.close());
    return;
  }
  // The rating dialog has no close button, so it is named separately. An interstitial in its first
  // 3 s ignores the key.
  if (closeShown() || modal_ == Modal::rating) close(true);
}

// --- ways out ----------------------------------------------------------------------------------

void AdSdk::leave(ParentGate::Way way, std::string url) {
  Event e;
  e.kind = Event::Kind::openUrl;
  e.ad = modal_;
  e.byUser = true;
  e.way = way;
  e.text = std::move(url);
  if (!options_.parentGate) {
    events_.push_back(std::move(e));
    return;
  }
  e.kind = Event::Kind::gate;
  if (!options_.modal) {
    // Nobody can answer a gate that does not show: the way out stays shut.
    e.gateOutcome = ParentGate::Outcome::closed;
    e.seen = false;
    events_.push_back(std::move(e));
    return;
  }
  if (gate_.shown()) answered(gate_.close());  // a second way out replaces the first
  // The gate gets the address before the event is moved into the queue, which would leave e.text
  // without it.
  gate_.ask(way, e.text);
  events_.push_back(std::move(e));
}

void AdSdk::answered(ParentGate::Outcome outcome) {
  if (outcome == ParentGate::Outcome::none) return;
  Event e;
  e.kind = Event::Kind::gate;
  e.ad = modal_;
  e.byUser = true;
  e.way = gate_.way();
  e.text = gate_.url();
  e.gateOutcome = outcome;
  // Pushed as a copy because a right answer reuses the same event for openUrl, so the gate's
  // outcome comes before the address it opens.
  events_.push_back(e);
  if (outcome == ParentGate::Outcome::right) {
    e.kind = Event::Kind::openUrl;
    e.gateOutcome = ParentGate::Outcome::none;
    events_.push_back(e);
  }
  // The rating dialog was answered with Rate: whatever the gate says, it is done.
  if (e.way == ParentGate::Way::rating && modal_ == Modal::rating) close(true);
}
