/*
 * Each method sends one argument-free static call to the host through bridgeCallVoid(), which also
 * traces it; no result comes back.
 */
#include "bridge/ad_sponsor.h"

#include "bridge/bridge_call.h"
#include "bridge/host_bridge.h"

void AdSponsor::AppOpenMethod() { bridgeCallVoid(kAdSponsorClass, "AppOpenMethod", "()V"); }

void AdSponsor::RateGame() { bridgeCallVoid(kAdSponsorClass, "Review_Popup", "()V"); }

void AdSponsor::showVideoSponsorAds() {
  bridgeCallVoid(kAdSponsorClass, "showVideoSponsorAdsMethod", "()V");
}
