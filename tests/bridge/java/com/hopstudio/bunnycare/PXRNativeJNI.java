package com.hopstudio.bunnycare;

// Stand-in for the host's native-ad class.
public final class PXRNativeJNI {
    private PXRNativeJNI() {}

    public static void hideNativeAds() { HostLog.record("PXRNativeJNI.hideNativeAds()"); }
}
