#pragma once
// The host's native-ad class.
class PXRNativeJNI {
 public:
  static void hideNativeAds();  // "hideNativeAds" ()V
};
