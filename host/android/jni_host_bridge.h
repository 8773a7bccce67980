#pragma once
// HostBridge over JNI: each call is one static Java method of the host application.
//
// Classes are looked up once, while the library loads, and kept as global references (on Android,
// FindClass on a thread the VM did not start only sees system classes, so a class missing then is
// logged once and its calls do nothing for the run). Method ids are looked up per call, so a host that gains or lacks a method is
// always answered correctly. Every pending Java exception is cleared before control returns.
#include <jni.h>

#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "bridge/host_bridge.h"

// The Java classes (JNI slash form) that stand behind the game's logical class names.
struct JavaClassNames {
  std::string plexora = "com/hopstudio/bunnycare/Plexora";
  std::string adSponsor = "com/hopstudio/bunnycare/AdSponsor";
  std::string nativeAd = "com/hopstudio/bunnycare/PXRNativeJNI";
};

class JniHostBridge final : public HostBridge {
 public:
  // Looks the classes up at once (one log line per missing one); when this thread cannot reach
  // the VM, each class is looked up once on first use instead.
  explicit JniHostBridge(JavaVM* vm, JavaClassNames names = {});
  ~JniHostBridge() override;
  JniHostBridge(const JniHostBridge&) = delete;
  JniHostBridge& operator=(const JniHostBridge&) = delete;

  // Any thread; a thread the VM does not know is attached (and detached when it ends).
  // Only int parameters and a void result are supported; a signature that does not match
  // the argument count is refused with a log line rather than passed to the VM.
  void callVoid(const char* javaClass, const char* method, const char* signature,
                std::span<const int> args = {}) override;
  // "()Ljava/lang/String;" methods only; nullopt when the class or method is missing, the
  // method threw, or it returned null.
  std::optional<std::string> callString(const char* javaClass, const char* method,
                                        const char* signature) override;

 private:
  JNIEnv* threadEnv();
  jclass classFor(JNIEnv* env, const char* logicalClass);
  jclass lookUp(JNIEnv* env, const char* logicalClass) const;
  const std::string* javaNameOf(const char* logicalClass) const;
  void logMissing(const char* logicalClass) const;

  JavaVM* vm_;
  JavaClassNames names_;
  std::mutex mutex_;                                // guards classes_ and missing_
  std::unordered_map<std::string, jclass> classes_;  // logical name -> global reference
  std::unordered_set<std::string> missing_;          // logical names not found
};
