package com.hopstudio.bunnycare;

// Stand-in for the SDK's reward-ad class: the game library implements the three natives.
public final class PlexoraRewardedAd {
    private PlexoraRewardedAd() {}

    static native void PlexoraOnRewardADLoaded();
    static native void PlexoraOnRewardAdFailedToLoad();
    static native void PlexoraOnUserEarnedReward();

    // Reports events 0 loaded, 1 failed, 2 earned from a thread of the SDK's own, as a real SDK
    // does, and returns once that thread has made its calls.
    public static void reportFromSdkThread(int[] events) throws InterruptedException {
        Thread sdk = new Thread(() -> {
            for (int e : events) {
                if (e == 0) PlexoraOnRewardADLoaded();
                if (e == 1) PlexoraOnRewardAdFailedToLoad();
                if (e == 2) PlexoraOnUserEarnedReward();
            }
        }, "ad-sdk");
        sdk.start();
        sdk.join();
    }
}
