#include "android/jni_entry.h"

#include <atomic>

#include "android/jni_host_bridge.h"
#include "bridge/host_bridge.h"
#include "bridge/reward_callbacks.h"
#include "hop/engine.h"
#include "hop/log.h"

namespace {

std::atomic<JavaVM*> gVm{nullptr};

// The SDK calls back on threads of its own; the game's handlers touch scene objects, so they
// run on the engine thread at the start of its next frame.
void handToEngine(void (*callback)(), const char* name) {
  if (!hop::postToEngine(callback))
    hop::log(hop::LogLevel::warning, std::string("reward callback dropped, no engine: ") + name);
}

}  // namespace

JavaVM* bunnycareJavaVM() { return gVm.load(std::memory_order_acquire); }

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  gVm.store(vm, std::memory_order_release);
  // The library is loaded on a thread that sees the app's classes: look them up now. The
  // bridge lives as long as the process.
  static JniHostBridge* bridge = new JniHostBridge(vm);
  if (!hostBridge()) setHostBridge(bridge);
  return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_hopstudio_bunnycare_PlexoraRewardedAd_PlexoraOnRewardADLoaded(JNIEnv*, jclass) {
  handToEngine(&PlexoraOnRewardADLoaded, "PlexoraOnRewardADLoaded");
}

JNIEXPORT void JNICALL Java_com_hopstudio_bunnycare_PlexoraRewardedAd_PlexoraOnRewardAdFailedToLoad(JNIEnv*, jclass) {
  handToEngine(&PlexoraOnRewardAdFailedToLoad, "PlexoraOnRewardAdFailedToLoad");
}

JNIEXPORT void JNICALL Java_com_hopstudio_bunnycare_PlexoraRewardedAd_PlexoraOnUserEarnedReward(JNIEnv*, jclass) {
  handToEngine(&PlexoraOnUserEarnedReward, "PlexoraOnUserEarnedReward");
}

}  // extern "C"
