#pragma once
// The host activity's static methods.
class AdSponsor {
 public:
  static void AppOpenMethod();        // "AppOpenMethod" ()V: the app-open ad
  static void RateGame();             // "Review_Popup" ()V: the rating dialog
  static void showVideoSponsorAds();  // "showVideoSponsorAdsMethod" ()V
};
