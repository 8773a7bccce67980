#pragma once
// The library's entry points for the Java side: JNI_OnLoad keeps the VM and installs a
// JniHostBridge as the game's host, and the SDK's reward-ad class
// com.hopstudio.bunnycare.PlexoraRewardedAd declares the three callbacks as
//   static native void PlexoraOnRewardADLoaded();
//   static native void PlexoraOnRewardAdFailedToLoad();
//   static native void PlexoraOnUserEarnedReward();
// which may be called from any Java thread: each is handed to the engine thread.
#include <jni.h>

// The VM that loaded this library; null before JNI_OnLoad.
JavaVM* bunnycareJavaVM();
