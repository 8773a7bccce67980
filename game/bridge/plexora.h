#pragma once
// The ad SDK's bridge class: every operation is one static Java method of the host's "Plexora"
// class. None of them blocks or fails: a missing method does nothing, a missing query answers
// false or 0.
class PlexoraRewardListener;

class Plexora {
 public:
  // Where the rectangle banner goes; the game always asks for position 1.
  enum rectangleBannerPostion : int { RectangleBannerBottomCentre = 1 };

  static void showMoreApps();          // "moreApps" ()V
  static void showRewardAds();         // "RewardVideoAD" ()V, outcome through the listener
  static void showInterstitialAds();   // "interstitialAd" ()V
  static bool isInterstitalADLoaded(); // "isLoadinterstitialAd", true exactly for "YES"
  static bool isIconADLoaded();        // "isIconLoaded", true exactly for "YES"
  // A rectangle in design points, centre (x, y) and size (w, h); sent as screen pixels
  // (left, top measured down from the top edge, width, height) to "showIconAd" (IIII)V.
  static void showIconAd(float x, float y, float w, float h);
  static void hideIconAd();            // "showIconAd" with a zero rectangle centred at (0, 0)
  static void showBannerAdsTop();      // "bannerAdTop" ()V
  static void hideBannerAds();         // "hideBanner" ()V
  static void showRectangleBanner(rectangleBannerPostion position);  // "showRectangleBanner" (I)V
  static void showRectangleBanner(int position) {
    showRectangleBanner(static_cast<rectangleBannerPostion>(position));
  }
  static void hideRectangleBanner();   // "rectangleBannerHide" ()V
  // "bannerHeight": the banner's height in pixels, 0 while there is none.
  static int getBannerHeight();

  // Makes l the one listener of reward-video events (non-owning; replaces any other).
  static void setPlexoraRewardListener(PlexoraRewardListener* l);
  static void removePlexoraRewardListener();
};
