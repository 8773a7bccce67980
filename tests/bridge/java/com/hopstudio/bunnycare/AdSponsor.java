package com.hopstudio.bunnycare;

// Stand-in for the host activity.
public final class AdSponsor {
    private AdSponsor() {}

    public static void AppOpenMethod() { HostLog.record("AdSponsor.AppOpenMethod()"); }
    public static void Review_Popup() { HostLog.record("AdSponsor.Review_Popup()"); }
    public static void showVideoSponsorAdsMethod() { HostLog.record("AdSponsor.showVideoSponsorAdsMethod()"); }
}
