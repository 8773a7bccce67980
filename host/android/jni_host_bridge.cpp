/*
 * Turns calls by logical class name into static Java calls, on whichever thread they arrive.
 * callVoid() and callString() take the same path: check the signature, get this thread's JNIEnv,
 * find the class, look up the method, call it and clear what it threw. The class cache is shared
 * between threads under mutex_, while the JNIEnv belongs to one thread and is fetched anew for
 * each call.
 */
#include "android/jni_host_bridge.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "hop/log.h"

namespace {

constexpr const char* kStringSignature = "()Ljava/lang/String;";

// Detaches, when the thread ends, a thread that was attached here.
struct ThreadAttachment {
  // Stays null on a thread that was already attached, so the destructor leaves such a thread to
  // whoever attached it.
  JavaVM* vm = nullptr;
  ~ThreadAttachment() {
    if (vm) vm->DetachCurrentThread();
  }
};
thread_local ThreadAttachment tAttachment;

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

// The number of parameters of "(I...I)V", or -1 for any other shape.
int intParamsOfVoidSignature(std::string_view sig) {
  // The size check comes first because front() and the substr() calls need those characters. "()V"
  // gives 0 and "(II)V" gives 2, while "(IJ)V" passes this line and is refused in the loop.
  if (sig.size() < 3 || sig.front() != '(' || sig.substr(sig.size() - 2) != ")V") return -1;
  std::string_view params = sig.substr(1, sig.size() - 3);
  for (char c : params) {
    if (c != 'I') return -1;
  }
  return static_cast<int>(params.size());
}

void logWarning(const std::string& msg) { hop::log(hop::LogLevel::warning, msg); }

std::string where(const char* javaClass, const char* method, const char* signature) {
  return std::string(javaClass) + "." + method + signature;
}

}  // namespace

JniHostBridge::JniHostBridge(JavaVM* vm, JavaClassNames names) : vm_(vm), names_(std::move(names)) {
  JNIEnv* env = threadEnv();
  if (!env) return;  // no lookup was possible here: each class is looked up on first use
  for (const char* logical : {kPlexoraClass, kAdSponsorClass, kNativeAdClass}) {
    // Looked up before the lock is taken: a class initialiser run by FindClass could call back
    // into this bridge, and a std::mutex cannot be locked twice by one thread.
    jclass global = lookUp(env, logical);
    std::lock_guard lock(mutex_);
    if (global)
      classes_.emplace(logical, global);
    else
      missing_.emplace(logical);
  }
  // Later lookups run on the engine thread, which sees only the system classes: a class missing
  // now stays missing for the run.
  for (const std::string& logical : missing_) logMissing(logical.c_str());
}

JniHostBridge::~JniHostBridge() {
  JNIEnv* env = threadEnv();
  if (!env) return;
  std::lock_guard lock(mutex_);
  for (auto& [name, cls] : classes_) env->DeleteGlobalRef(cls);
}

JNIEnv* JniHostBridge::threadEnv() {
  if (!vm_) return nullptr;
  void* env = nullptr;
  // GetEnv tells three cases apart: an attached thread uses its own env, a detached one is
  // attached below, and any other result gives null, on which the callers give up.
  jint rc = vm_->GetEnv(&env, JNI_VERSION_1_6);
  if (rc == JNI_EDETACHED) {
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("bunnycare-engine"), nullptr};
    if (vm_->AttachCurrentThread(&env, &args) != JNI_OK) return nullptr;
    // Noted only after an attach made here succeeded; the thread's end then detaches it, as the VM
    // requires of a native thread.
    tAttachment.vm = vm_;
  } else if (rc != JNI_OK) {
    return nullptr;
  }
  return static_cast<JNIEnv*>(env);
}

const std::string* JniHostBridge::javaNameOf(const char* logicalClass) const {
  // Compares the text, not the pointers, so a caller may pass its own copy of a logical name.
  if (std::strcmp(logicalClass, kPlexoraClass) == 0) return &names_.plexora;
  if (std::strcmp(logicalClass, kAdSponsorClass) == 0) return &names_.adSponsor;
  if (std::strcmp(logicalClass, kNativeAdClass) == 0) return &names_.nativeAd;
  return nullptr;
}

void JniHostBridge::logMissing(const char* logicalClass) const {
  const std::string* javaName = javaNameOf(logicalClass);
  logWarning("host class missing: " + (javaName ? *javaName : std::string(logicalClass)) +
             "; the game's calls to it do nothing");
}

// A global reference to the class, or nullptr when it cannot be found. Takes no lock: FindClass
// may load and initialise the class, running its Java code.
jclass JniHostBridge::lookUp(JNIEnv* env, const char* logicalClass) const {
  const std::string* javaName = javaNameOf(logicalClass);
  if (!javaName) return nullptr;
  jclass local = env->FindClass(javaName->c_str());
  // clearException() stands first so that it runs even when local is null; otherwise the failed
  // lookup's exception would still be pending at the next JNI call.
  if (clearException(env) || !local) return nullptr;  // NoClassDefFoundError
  // A local reference is good only on this thread and for a limited time; the cache is used from
  // several threads, so it needs a global one.
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

// Looks in the cache under the lock, searches without it, then checks the cache again, since two
// threads may search for the same class at once. The reference returned belongs to the cache and
// must not be deleted by the caller.
jclass JniHostBridge::classFor(JNIEnv* env, const char* logicalClass) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = classes_.find(logicalClass); it != classes_.end()) return it->second;
    if (missing_.count(logicalClass) != 0) return nullptr;
  }
  // An unknown logical name is turned away here without a log line or an entry in missing_.
  if (!javaNameOf(logicalClass)) return nullptr;
  jclass global = lookUp(env, logicalClass);
  std::lock_guard lock(mutex_);
  if (auto it = classes_.find(logicalClass); it != classes_.end()) {
    // Another thread found it meanwhile: keep that one.
    if (global) env->DeleteGlobalRef(global);
    return it->second;
  }
  if (global) {
    // emplace() reports whether the name is new, so of several threads that fail on the same class
    // only the first logs it.
    classes_.emplace(logicalClass, global);
  } else if (missing_.emplace(logicalClass).second) {
    logMissing(logicalClass);
  }
  return global;
}

void JniHostBridge::callVoid(const char* javaClass, const char* method, const char* signature,
                             std::span<const int> args) {
  // CallStaticVoidMethodA is given no argument count and reads as many values as the signature
  // declares, so this check is what keeps it within the array.
  int params = intParamsOfVoidSignature(signature);
  if (params < 0 || static_cast<size_t>(params) != args.size()) {
    logWarning("host call refused, arguments do not match: " + where(javaClass, method, signature));
    return;
  }
  JNIEnv* env = threadEnv();
  if (!env) return;
  // Most JNI functions must not be called while an exception is pending, so one left over from
  // earlier is dropped first.
  clearException(env);
  jclass cls = classFor(env, javaClass);
  if (!cls) return;
  jmethodID id = env->GetStaticMethodID(cls, method, signature);
  if (clearException(env) || !id) return;  // NoSuchMethodError: the host lacks it, do nothing
  std::vector<jvalue> values(args.size());
  for (size_t i = 0; i < args.size(); ++i) values[i].i = args[i];
  env->CallStaticVoidMethodA(cls, id, values.data());
  if (clearException(env)) logWarning("host method threw: " + where(javaClass, method, signature));
}

std::optional<std::string> JniHostBridge::callString(const char* javaClass, const char* method,
                                                     const char* signature) {
  if (std::strcmp(signature, kStringSignature) != 0) {
    logWarning("host query refused, not a string method: " + where(javaClass, method, signature));
    return std::nullopt;
  }
  JNIEnv* env = threadEnv();
  if (!env) return std::nullopt;
  clearException(env);
  jclass cls = classFor(env, javaClass);
  if (!cls) return std::nullopt;
  jmethodID id = env->GetStaticMethodID(cls, method, signature);
  if (clearException(env) || !id) return std::nullopt;
  // The signature check above is what makes this cast to jstring valid.
  auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
  if (clearException(env)) {
    logWarning("host method threw: " + where(javaClass, method, signature));
    if (text) env->DeleteLocalRef(text);
    return std::nullopt;
  }
  if (!text) return std::nullopt;
  std::optional<std::string> result;
  // The characters are copied into result before they are released. An empty Java string gives an
  // empty string, not nullopt; a failed GetStringUTFChars leaves nullopt.
  if (const char* utf = env->GetStringUTFChars(text, nullptr)) {
    result = utf;
    env->ReleaseStringUTFChars(text, utf);
  }
  clearException(env);  // OutOfMemoryError from GetStringUTFChars
  // On a native thread no return to Java frees local references, so without this each query would
  // leave one behind until the thread detaches.
  env->DeleteLocalRef(text);
  return result;
}
