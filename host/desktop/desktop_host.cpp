#include "desktop_host.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bridge/reward_callbacks.h"
#include "hop/backend.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/input.h"
#include "hop/log.h"
#include "hop/trace.h"
#include "host_overlay.h"
#include "host_thread.h"

namespace {

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Where Rate and Visit take the player.
constexpr const char* kStorePage = "https://play.google.com/store/search?q=bunny%20care&c=apps";

}  // namespace

DesktopHost::DesktopHost(hop::Engine& engine, AdMode mode)
    : engine_(engine),
      thread_(std::make_unique<HostThread>()),
      overlay_(std::make_unique<HostOverlay>(*this)) {
  setAdMode(mode);
}

DesktopHost::~DesktopHost() {
  // Whatever the host thread still holds is posted before the thread goes.
  thread_.reset();
}

double DesktopHost::now() const { return engine_.director().time(); }

// --- the SDK's state -------------------------------------------------------------------------------

void DesktopHost::setAdMode(AdMode mode) {
  mode_ = mode;
  readyAt_.reset();
  interstitialAt_.reset();
  ready_ = interstitialReady_ = iconReady_ = rewardReady_ = false;
  bannerHeight_ = 0;
  switch (mode) {
    case AdMode::ready:
    case AdMode::fail: becomeReady(); break;
    case AdMode::slow: readyAt_ = now() + kSlowSeconds; break;
    case AdMode::none: break;
  }
}

void DesktopHost::becomeReady() {
  ready_ = true;
  interstitialReady_ = iconReady_ = true;
  const double windowHeight = engine_.backend().windowPixelSize().height;
  bannerHeight_ = std::max(1, static_cast<int>(std::lround(kBannerHeight * windowHeight / 960.0)));
  // The SDK preloads a reward video and reports how that went.
  if (mode_ == AdMode::fail) {
    post(&PlexoraOnRewardAdFailedToLoad);
  } else {
    rewardReady_ = true;
    post(&PlexoraOnRewardADLoaded);
  }
}

void DesktopHost::reportReward(Reward event) {
  switch (event) {
    case Reward::loaded:
      rewardReady_ = true;
      post(&PlexoraOnRewardADLoaded);
      break;
    case Reward::failed:
      rewardReady_ = false;
      post(&PlexoraOnRewardAdFailedToLoad);
      break;
    case Reward::earned: post(&PlexoraOnUserEarnedReward); break;
  }
}

void DesktopHost::setBannerHeight(int pixels) { bannerHeight_ = std::max(0, pixels); }

bool DesktopHost::adsAvailable() const { return ready_; }

void DesktopHost::post(void (*callback)()) {
  hop::Director* director = &engine_.director();
  thread_->send([director, callback] { director->post(callback); });
}

void DesktopHost::frame() {
  const double t = now();
  if (readyAt_ && t >= *readyAt_) {
    readyAt_.reset();
    becomeReady();
  }
  if (interstitialAt_ && t >= *interstitialAt_) {
    interstitialAt_.reset();
    interstitialReady_ = true;
  }
  if (modal_ == Modal::rewardVideo && !rewardPaid_ && modalSeconds() >= kVideoSeconds) {
    rewardPaid_ = true;
    trace("reward", modalName());
    post(&PlexoraOnUserEarnedReward);
  }
  if (modal_ == Modal::sponsorVideo && modalSeconds() >= kVideoSeconds) close(false);
}

void DesktopHost::sync() { thread_->waitIdle(); }

// --- the bridge --------------------------------------------------------------------------------

void DesktopHost::callVoid(const char* javaClass, const char* method, const char* signature,
                           std::span<const int> args) {
  if (same(javaClass, kPlexoraClass)) {
    if (same(method, "moreApps")) {
      open(Modal::moreApps);
    } else if (same(method, "RewardVideoAD")) {
      if (modal()) {
        hop::log(hop::LogLevel::info, std::string("host: reward video asked for while a ") + modalName() +
                                          " shows; ignored");
      } else if (rewardReady_) {
        rewardReady_ = false;
        open(Modal::rewardVideo);
      } else if (mode_ != AdMode::none) {
        post(&PlexoraOnRewardAdFailedToLoad);
      }
    } else if (same(method, "interstitialAd")) {
      if (interstitialReady_ && !modal()) {
        interstitialReady_ = false;
        open(Modal::interstitial);
        if (ready_) interstitialAt_ = now() + kReloadSeconds;
      } else {
        hop::log(hop::LogLevel::info, "host: no interstitial ad to show");
      }
    } else if (same(method, "showIconAd")) {
      if (args.size() == 4 && args[2] > 0 && args[3] > 0) {
        iconRect_ = hop::Rect(float(args[0]), float(args[1]), float(args[2]), float(args[3]));
      } else {
        iconRect_.reset();
      }
    } else if (same(method, "bannerAdTop")) {
      bannerWanted_ = true;
    } else if (same(method, "hideBanner")) {
      bannerWanted_ = false;
    } else if (same(method, "showRectangleBanner")) {
      rectangleShown_ = true;
    } else if (same(method, "rectangleBannerHide")) {
      rectangleShown_ = false;
    } else {
      hop::log(hop::LogLevel::warning, std::string("host: Plexora has no method ") + method + signature);
    }
  } else if (same(javaClass, kAdSponsorClass)) {
    if (same(method, "AppOpenMethod")) {
      if (adsAvailable()) open(Modal::appOpen);
    } else if (same(method, "Review_Popup")) {
      open(Modal::rating);
    } else if (same(method, "showVideoSponsorAdsMethod")) {
      open(Modal::sponsorVideo);
    } else {
      hop::log(hop::LogLevel::warning, std::string("host: AdSponsor has no method ") + method + signature);
    }
  } else if (same(javaClass, kNativeAdClass) && same(method, "hideNativeAds")) {
    iconRect_.reset();
  } else {
    hop::log(hop::LogLevel::warning,
             std::string("host: no method ") + javaClass + "." + method + signature);
  }
}

std::optional<std::string> DesktopHost::callString(const char* javaClass, const char* method,
                                                   const char* signature) {
  if (same(method, "isLoadinterstitialAd")) return interstitialReady_ ? "YES" : "NO";
  if (same(method, "isIconLoaded")) return iconReady_ ? "YES" : "NO";
  // The strip reports its height once it shows.
  if (same(method, "bannerHeight")) return std::to_string(bannerWanted_ ? bannerHeight_ : 0);
  hop::log(hop::LogLevel::warning, std::string("host: no method ") + javaClass + "." + method + signature);
  return std::nullopt;
}

// --- full-window ads and dialogs ---------------------------------------------------------------

const char* DesktopHost::nameOf(Modal kind) {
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

const char* DesktopHost::modalName() const { return nameOf(modal_); }

double DesktopHost::modalSeconds() const { return modal() ? now() - modalSince_ : 0; }

bool DesktopHost::closeShown() const {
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

hop::Rect DesktopHost::closeButton() const { return overlay_->closeButton(); }

void DesktopHost::open(Modal kind) {
  if (modal()) {
    hop::log(hop::LogLevel::info, std::string("host: ") + nameOf(kind) + " asked for while a " +
                                      modalName() + " shows; ignored");
    return;
  }
  modal_ = kind;
  modalSince_ = now();
  rewardPaid_ = false;
  // A finger that was on the game is now on the ad: the game sees its touch cancelled.
  if (const hop::Touch* t = engine_.input().touch(0)) engine_.input().touchCancelled(t->location(), 0);
  trace("show", modalName(), true);
}

void DesktopHost::close(bool byUser) {
  if (!modal()) return;
  const Modal was = modal_;
  if (engine_.trace().enabled()) {
    std::vector<hop::TraceField> f{{"op", "close"}, {"ad", modalName()}, {"byUser", byUser}};
    if (was == Modal::rewardVideo) f.push_back({"watched", rewardPaid_});
    engine_.trace().write("host", f);
  }
  modal_ = Modal::none;
  // After a video the SDK loads the next one.
  if (was == Modal::rewardVideo && ready_ && mode_ != AdMode::fail) {
    rewardReady_ = true;
    post(&PlexoraOnRewardADLoaded);
  }
}

void DesktopHost::trace(const char* op, const char* ad, bool withClose) {
  hop::Trace& tr = engine_.trace();
  if (!tr.enabled()) return;
  std::vector<hop::TraceField> f{{"op", op}, {"ad", ad}};
  if (withClose) {
    const hop::Rect r = closeButton();
    f.push_back({"close", std::vector<double>{r.minX(), r.minY(), r.size.width, r.size.height}});
    if (modal_ == Modal::interstitial || modal_ == Modal::appOpen) f.push_back({"closeAfter", kCloseAfterSeconds});
  }
  tr.write("host", f);
}

void DesktopHost::openStorePage() {
  const bool opened = engine_.backend().openURL(kStorePage);
  if (engine_.trace().enabled())
    engine_.trace().write("host", {{"op", "open-url"}, {"url", kStorePage}, {"opened", opened}});
}

void DesktopHost::touchBegan(hop::Vec2 p) {
  if (!modal()) return;
  if (closeShown() && closeButton().containsPoint(p)) {
    close(true);
  } else if (modal_ == Modal::rating) {
    if (overlay_->rateButton().containsPoint(p)) {
      openStorePage();
      close(true);
    } else if (overlay_->laterButton().containsPoint(p)) {
      close(true);
    }
  } else if (modal_ == Modal::moreApps && overlay_->visitButton().containsPoint(p)) {
    openStorePage();
  }
}

void DesktopHost::back() {
  if (closeShown() || modal_ == Modal::rating) close(true);
}

void DesktopHost::drawOverlay(hop::DrawContext& dc) { overlay_->draw(dc); }
