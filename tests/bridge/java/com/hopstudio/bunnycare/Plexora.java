package com.hopstudio.bunnycare;

// Stand-in for the ad SDK's bridge class: records each call; queries answer from the fields.
public final class Plexora {
    public static String interstitialAnswer = "NO";
    public static String iconAnswer = "NO";
    public static String bannerAnswer = "0";

    private Plexora() {}

    public static void moreApps() { HostLog.record("Plexora.moreApps()"); }
    public static void RewardVideoAD() { HostLog.record("Plexora.RewardVideoAD()"); }
    public static void interstitialAd() { HostLog.record("Plexora.interstitialAd()"); }
    public static void bannerAdTop() { HostLog.record("Plexora.bannerAdTop()"); }
    public static void hideBanner() { HostLog.record("Plexora.hideBanner()"); }
    public static void rectangleBannerHide() { HostLog.record("Plexora.rectangleBannerHide()"); }

    public static void showRectangleBanner(int position) {
        HostLog.record("Plexora.showRectangleBanner(" + position + ")");
    }

    public static void showIconAd(int x, int y, int w, int h) {
        HostLog.record("Plexora.showIconAd(" + x + "," + y + "," + w + "," + h + ")");
    }

    public static String isLoadinterstitialAd() {
        HostLog.record("Plexora.isLoadinterstitialAd()");
        return interstitialAnswer;
    }

    public static String isIconLoaded() {
        HostLog.record("Plexora.isIconLoaded()");
        return iconAnswer;
    }

    public static String bannerHeight() {
        HostLog.record("Plexora.bannerHeight()");
        return bannerAnswer;
    }

    // Same names with other signatures: a bridge that asked for these would be wrong.
    public static void moreApps(int unused) { HostLog.record("Plexora.moreApps(int)"); }
    public static int bannerHeight(int unused) { HostLog.record("Plexora.bannerHeight(int)"); return 0; }
}
