#pragma once
// The one seam between the game and the host application: static Java methods addressed by
// class, method name and JNI signature. The JNI host, the desktop emulation and the recording
// host used by tests all implement it, so every host sees exactly the same calls.
#include <optional>
#include <span>
#include <string>

// Logical class names the game uses; each host maps them to its own classes.
inline constexpr const char* kPlexoraClass = "Plexora";
inline constexpr const char* kAdSponsorClass = "AdSponsor";
inline constexpr const char* kNativeAdClass = "PXRNativeJNI";

class HostBridge {
 public:
  virtual ~HostBridge() = default;
  // A static void method taking the given ints ("()V", "(I)V", "(IIII)V"). Does nothing when
  // the method cannot be found.
  virtual void callVoid(const char* javaClass, const char* method, const char* signature,
                        std::span<const int> args = {}) = 0;
  // A static method returning a string ("()Ljava/lang/String;"); nullopt when the method is
  // missing or returned null.
  virtual std::optional<std::string> callString(const char* javaClass, const char* method,
                                                const char* signature) = 0;
};

// The host the bridge talks to; set once at start-up (null: every call does nothing).
HostBridge* hostBridge();
void setHostBridge(HostBridge* host);
