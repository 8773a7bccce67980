/*
 * Passes the request to hide native ads to the host's Java class.
 */
#include "bridge/pxr_native_jni.h"

#include "bridge/bridge_call.h"
#include "bridge/host_bridge.h"

void PXRNativeJNI::hideNativeAds() { bridgeCallVoid(kNativeAdClass, "hideNativeAds", "()V"); }
