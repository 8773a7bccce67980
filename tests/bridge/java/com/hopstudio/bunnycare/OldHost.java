package com.hopstudio.bunnycare;

// An older host build that lacks some methods: hideNativeAds and the string queries are
// missing, and showIconAd exists only with another signature.
public final class OldHost {
    private OldHost() {}

    public static void moreApps() { HostLog.record("OldHost.moreApps()"); }
    public static void showIconAd(int x, int y) { HostLog.record("OldHost.showIconAd(int,int)"); }
}
