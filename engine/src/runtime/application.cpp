/*
 * Turns platforms into lower-case names and passes platform queries and URLs on to the engine's
 * backend. Without an engine the platform reads as linux and opening a URL reports false.
 */
#include "hop/application.h"

#include "hop/backend.h"
#include "hop/engine.h"

namespace hop {

const char* platformName(Platform p) {
  switch (p) {
    case Platform::android: return "android";
    case Platform::ios: return "ios";
    case Platform::linux: return "linux";
    case Platform::windows: return "windows";
    case Platform::mac: return "mac";
  }
  return "unknown";
}

Platform Application::targetPlatform() const {
  Engine* e = engine();
  return e ? e->backend().platform() : Platform::linux;
}

bool Application::openURL(const std::string& url) const {
  Engine* e = engine();
  return e && e->backend().openURL(url);
}

}  // namespace hop
