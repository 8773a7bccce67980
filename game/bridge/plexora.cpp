/*
 * Translates the game's ad requests into static host calls and the host's text answers into bool
 * and int. Everything goes through bridgeCallVoid() or bridgeCallString(), so each request is
 * traced. The reward listener is the exception: it is only kept in a global.
 */
#include "bridge/plexora.h"

#include <array>

#include "app/globals.h"
#include "bridge/bridge_call.h"
#include "bridge/host_answers.h"
#include "bridge/host_bridge.h"
#include "bridge/icon_ad_rect.h"

namespace {
constexpr const char* kStringResult = "()Ljava/lang/String;";

void call(const char* method) { bridgeCallVoid(kPlexoraClass, method, "()V"); }

// The rectangle is converted with the view as it is at this moment, so a later change of view
// needs a new call.
void sendIconRect(float x, float y, float w, float h) {
  PixelRect r = iconAdPixels(x, y, w, h, currentViewMetrics());
  std::array<int, 4> args{r.left, r.top, r.width, r.height};
  bridgeCallVoid(kPlexoraClass, "showIconAd", "(IIII)V", args);
}
}  // namespace

void Plexora::showMoreApps() { call("moreApps"); }
void Plexora::showRewardAds() { call("RewardVideoAD"); }
void Plexora::showInterstitialAds() { call("interstitialAd"); }

bool Plexora::isInterstitalADLoaded() {
  // No answer counts as not loaded.
  return isYesAnswer(bridgeCallString(kPlexoraClass, "isLoadinterstitialAd", kStringResult));
}

bool Plexora::isIconADLoaded() {
  return isYesAnswer(bridgeCallString(kPlexoraClass, "isIconLoaded", kStringResult));
}

void Plexora::showIconAd(float x, float y, float w, float h) { sendIconRect(x, y, w, h); }
// Hiding is a rectangle of zero size. The position still goes through the conversion: a 1:1 view
// of 768 x 1024 sends (0, 1024, 0, 0).
void Plexora::hideIconAd() { sendIconRect(0, 0, 0, 0); }

void Plexora::showBannerAdsTop() { call("bannerAdTop"); }
void Plexora::hideBannerAds() { call("hideBanner"); }

void Plexora::showRectangleBanner(rectangleBannerPostion position) {
  std::array<int, 1> args{static_cast<int>(position)};
  bridgeCallVoid(kPlexoraClass, "showRectangleBanner", "(I)V", args);
}

void Plexora::hideRectangleBanner() { call("rectangleBannerHide"); }

int Plexora::getBannerHeight() {
  // The text "120" gives 120; a missing answer gives 0.
  return parseHostInt(bridgeCallString(kPlexoraClass, "bannerHeight", kStringResult));
}

// One listener at a time: a new one replaces the old, and removal clears whichever is set.
void Plexora::setPlexoraRewardListener(PlexoraRewardListener* l) { plexoraRewardListener = l; }
void Plexora::removePlexoraRewardListener() { plexoraRewardListener = nullptr; }
