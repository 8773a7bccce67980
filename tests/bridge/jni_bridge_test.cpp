// The JNI host against a real JVM: Java stand-ins of the host application record what they are
// asked; the game's library is loaded from Java with System.load, as the host app does.
#include <gtest/gtest.h>
#include <jni.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "android/jni_entry.h"
#include "android/jni_host_bridge.h"
#include "app/globals.h"
#include "bridge/ad_sponsor.h"
#include "bridge/host_bridge.h"
#include "bridge/plexora.h"
#include "bridge/plexora_reward_listener.h"
#include "bridge/pxr_native_jni.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/log.h"
#include "hop/null_backend.h"
#include "hop/trace.h"

namespace {

// Slashes instead of dots, the form FindClass expects.
constexpr const char* kPackage = "com/hopstudio/bunnycare/";

// The JVM, the loaded library and the engine are shared by all the tests here, so fields set on
// the Java classes also last from one test to the next. What each test gets anew is reset globals,
// an empty call log and the installed host.
class JniBridgeTest : public ::testing::Test {
 protected:
  // One JVM and one engine for the whole process (a process can create only one JVM).
  static void SetUpTestSuite() {
    // Googletest may run the suite setup again when tests are repeated, and a second JVM could not
    // be created.
    if (vm_) return;
    std::string classPath = std::string("-Djava.class.path=") + BRIDGE_TEST_CLASSES;
    std::string library = std::string("-Dbunnycare.jni.path=") + BRIDGE_TEST_JNI_LIBRARY;
    JavaVMOption options[3] = {};
    // Makes the JVM use fewer operating system signals, leaving them to the test process. The cast
    // is needed because the JNI struct takes a non-const char pointer.
    options[0].optionString = const_cast<char*>("-Xrs");
    options[1].optionString = classPath.data();
    options[2].optionString = library.data();
    // The last field tells the JVM not to ignore options it does not recognise, so a bad option
    // fails the creation instead of passing silently.
    JavaVMInitArgs args{JNI_VERSION_1_6, 3, options, JNI_FALSE};
    JNIEnv* env = nullptr;
    ASSERT_EQ(JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env), &args), JNI_OK);
    // A JNIEnv belongs to the thread it was handed to, so the helpers below work only on the
    // thread that runs the tests.
    env_ = env;
    callStatic("HostLog", "loadNative", "()V");
    // A failed System.load leaves a Java exception pending, and most JNI calls are not allowed
    // while one is.
    ASSERT_FALSE(env_->ExceptionCheck());

    hop::EngineConfig config;
    config.backend = std::make_unique<hop::NullBackend>(hop::Platform::android, hop::Size{540, 960});
    engine_ = new hop::Engine(std::move(config));
    engine_->director().setDesignResolution(768, 1024);
  }

  void SetUp() override {
    resetGlobals();
    // Remembers the host that loading the library installed, so a test may swap in its own.
    installed_ = hostBridge();
    // Empties the log of whatever the test before left in it.
    take();
  }
  void TearDown() override {
    // Put back rather than cleared: the library is loaded once and would not install its host
    // again for the next test.
    setHostBridge(installed_);
    resetGlobals();
  }

  // Returns a local reference that the caller deletes. This thread never returns into Java, which
  // is what would normally release such references.
  static jclass standIn(const char* name) {
    jclass cls = env_->FindClass((std::string(kPackage) + name).c_str());
    EXPECT_NE(cls, nullptr) << name;
    return cls;
  }
  static void callStatic(const char* cls, const char* method, const char* sig) {
    jclass c = standIn(cls);
    env_->CallStaticVoidMethod(c, env_->GetStaticMethodID(c, method, sig));
    env_->DeleteLocalRef(c);
  }
  // The calls the stand-ins recorded since the last take, one per line.
  static std::string take() {
    jclass c = standIn("HostLog");
    auto text = static_cast<jstring>(
        env_->CallStaticObjectMethod(c, env_->GetStaticMethodID(c, "take", "()Ljava/lang/String;")));
    const char* utf = env_->GetStringUTFChars(text, nullptr);
    // Copied before the release, after which the pointer is no longer valid.
    std::string out = utf;
    env_->ReleaseStringUTFChars(text, utf);
    env_->DeleteLocalRef(text);
    env_->DeleteLocalRef(c);
    return out;
  }
  static void setStaticString(const char* cls, const char* field, const std::optional<std::string>& value) {
    jclass c = standIn(cls);
    // No value becomes a Java null, so the query that reads this field returns null rather than an
    // empty string.
    jstring s = value ? env_->NewStringUTF(value->c_str()) : nullptr;
    env_->SetStaticObjectField(c, env_->GetStaticFieldID(c, field, "Ljava/lang/String;"), s);
    if (s) env_->DeleteLocalRef(s);
    env_->DeleteLocalRef(c);
  }
  static void setStaticBool(const char* cls, const char* field, bool value) {
    jclass c = standIn(cls);
    // Z is the JNI descriptor of a boolean field.
    env_->SetStaticBooleanField(c, env_->GetStaticFieldID(c, field, "Z"), value);
    env_->DeleteLocalRef(c);
  }

  static JavaVM* vm_;
  static JNIEnv* env_;
  static hop::Engine* engine_;
  HostBridge* installed_ = nullptr;
};

JavaVM* JniBridgeTest::vm_ = nullptr;
JNIEnv* JniBridgeTest::env_ = nullptr;
hop::Engine* JniBridgeTest::engine_ = nullptr;

// Loading must do two things: keep the JavaVM it was given and set a JNI host as the global
// bridge. The other tests rely on both.
TEST_F(JniBridgeTest, LoadingTheLibraryInstallsTheJniHost) {
  EXPECT_EQ(bunnycareJavaVM(), vm_);
  EXPECT_NE(dynamic_cast<JniHostBridge*>(hostBridge()), nullptr);
}

TEST_F(JniBridgeTest, EveryOperationReachesItsJavaMethod) {
  Plexora::showMoreApps();
  Plexora::showRewardAds();
  Plexora::showInterstitialAds();
  Plexora::isInterstitalADLoaded();
  Plexora::isIconADLoaded();
  Plexora::showIconAd(680, 108, 100, 85);  // on a 540 x 960 screen with the 768 x 1024 design
  Plexora::hideIconAd();
  Plexora::showBannerAdsTop();
  Plexora::hideBannerAds();
  Plexora::showRectangleBanner(1);
  Plexora::hideRectangleBanner();
  Plexora::getBannerHeight();
  AdSponsor::AppOpenMethod();
  AdSponsor::RateGame();
  AdSponsor::showVideoSponsorAds();
  PXRNativeJNI::hideNativeAds();
  // One comparison of the whole log checks names, arguments and order, and that no operation makes
  // an extra call. Hiding the icon appears as a second showIconAd with an empty rectangle.
  EXPECT_EQ(take(),
            "Plexora.moreApps()\n"
            "Plexora.RewardVideoAD()\n"
            "Plexora.interstitialAd()\n"
            "Plexora.isLoadinterstitialAd()\n"
            "Plexora.isIconLoaded()\n"
            "Plexora.showIconAd(442,818,70,79)\n"
            "Plexora.showIconAd(0,960,0,0)\n"
            "Plexora.bannerAdTop()\n"
            "Plexora.hideBanner()\n"
            "Plexora.showRectangleBanner(1)\n"
            "Plexora.rectangleBannerHide()\n"
            "Plexora.bannerHeight()\n"
            "AdSponsor.AppOpenMethod()\n"
            "AdSponsor.Review_Popup()\n"
            "AdSponsor.showVideoSponsorAdsMethod()\n"
            "PXRNativeJNI.hideNativeAds()");
  EXPECT_FALSE(env_->ExceptionCheck());
}

// The same answer rules as with the recording host, but here the text crosses JNI as a real Java
// string or null.
TEST_F(JniBridgeTest, QueriesReadTheJavaStrings) {
  struct YesCase {
    std::optional<std::string> text;
    bool expected;
  };
  for (const YesCase& c : std::vector<YesCase>{
           {"YES", true}, {"yes", false}, {"YES ", false}, {"", false}, {std::nullopt, false}}) {
    SCOPED_TRACE("'" + c.text.value_or("<null>") + "'");
    setStaticString("Plexora", "interstitialAnswer", c.text);
    setStaticString("Plexora", "iconAnswer", c.text);
    EXPECT_EQ(Plexora::isInterstitalADLoaded(), c.expected);
    EXPECT_EQ(Plexora::isIconADLoaded(), c.expected);
  }
  struct HeightCase {
    std::optional<std::string> text;
    int expected;
  };
  for (const HeightCase& c : std::vector<HeightCase>{{"50", 50},
                                                     {"  42px", 42},
                                                     {"abc", 0},
                                                     {"", 0},
                                                     {std::nullopt, 0},
                                                     {"-7", -7},
                                                     {"2147483647", INT_MAX},
                                                     {"123456789012345678901234567890", 0}}) {
    SCOPED_TRACE("'" + c.text.value_or("<null>") + "'");
    setStaticString("Plexora", "bannerAnswer", c.text);
    EXPECT_EQ(Plexora::getBannerHeight(), c.expected);
  }
  EXPECT_FALSE(env_->ExceptionCheck());
}

// An older host application may lack classes, methods or signatures. Each failed lookup raises a
// Java error that the bridge has to clear, or the next JNI call would run with it pending.
TEST_F(JniBridgeTest, MissingClassesAndMethodsDoNothing) {
  JavaClassNames old;
  old.plexora = std::string(kPackage) + "OldHost";
  old.adSponsor = std::string(kPackage) + "NoSuchActivity";
  old.nativeAd = std::string(kPackage) + "OldHost";
  JniHostBridge oldHost(vm_, old);
  setHostBridge(&oldHost);

  PXRNativeJNI::hideNativeAds();           // method missing
  Plexora::showIconAd(680, 108, 100, 85);  // only another signature exists
  AdSponsor::RateGame();                   // class missing
  EXPECT_FALSE(Plexora::isInterstitalADLoaded());
  EXPECT_EQ(Plexora::getBannerHeight(), 0);
  EXPECT_FALSE(env_->ExceptionCheck());
  // Made after five failed lookups, so it works only if none of them left anything behind; the log
  // then holds this call alone.
  Plexora::showMoreApps();  // and what exists still works afterwards
  EXPECT_EQ(take(), "OldHost.moreApps()");
}

// Four calls go to the missing class, three here and one from a new thread, yet one log line is
// expected, so the lookup result must be kept and shared between threads.
TEST_F(JniBridgeTest, AClassMissingAtLoadIsLoggedOnceAndNotLookedUpAgain) {
  std::vector<std::string> logs;
  hop::Trace trace;
  trace.setCallback([&logs](const std::string& line) { logs.push_back(line); });
  // Log lines go to a local trace for the length of the test; the previous one is restored before
  // its lines are checked.
  hop::Trace* before = hop::setLogTrace(&trace);
  JavaClassNames names;
  names.adSponsor = std::string(kPackage) + "NoSuchActivity";
  {
    JniHostBridge host(vm_, names);
    setHostBridge(&host);
    for (int i = 0; i < 3; ++i) AdSponsor::RateGame();
    std::thread engineThread([] { AdSponsor::RateGame(); });
    engineThread.join();
    Plexora::showMoreApps();
    // The installed host returns before the local one goes out of scope, so the global never
    // points at a destroyed object.
    setHostBridge(installed_);
  }
  hop::setLogTrace(before);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("host class missing: com/hopstudio/bunnycare/NoSuchActivity"), std::string::npos) << logs[0];
  EXPECT_EQ(take(), "Plexora.moreApps()");
}

TEST_F(JniBridgeTest, ExceptionsThrownByTheHostAreCleared) {
  // The Java side throws on its next call only, which is why the second icon query below succeeds.
  setStaticBool("HostLog", "throwNext", true);
  Plexora::showMoreApps();
  EXPECT_FALSE(env_->ExceptionCheck());
  setStaticString("Plexora", "iconAnswer", "YES");
  setStaticBool("HostLog", "throwNext", true);
  // The field says YES, but a call that threw has no usable result, so the answer is false.
  EXPECT_FALSE(Plexora::isIconADLoaded());
  EXPECT_FALSE(env_->ExceptionCheck());
  EXPECT_TRUE(Plexora::isIconADLoaded());
}

// JNI does not check arguments against a signature; it would read whatever lies past a short list.
// The bridge therefore has to refuse two values for four ints, a String parameter given nothing,
// and a string query whose signature returns an int. The empty log shows that none of them reached
// Java.
TEST_F(JniBridgeTest, RefusesArgumentsThatDoNotMatchTheSignature) {
  const int two[] = {1, 2};
  hostBridge()->callVoid("Plexora", "showIconAd", "(IIII)V", two);
  hostBridge()->callVoid("Plexora", "moreApps", "(Ljava/lang/String;)V");
  EXPECT_EQ(hostBridge()->callString("Plexora", "bannerHeight", "(I)I"), std::nullopt);
  EXPECT_EQ(take(), "");
}

TEST_F(JniBridgeTest, ThreadsTheVmDoesNotKnowAreAttached) {
  // A new native thread has no JNIEnv until it is attached to the JVM, so the bridge has to do
  // that itself. The join makes sure the call is finished before the log is read.
  std::thread other([] { Plexora::showMoreApps(); });
  other.join();
  EXPECT_EQ(take(), "Plexora.moreApps()");
}

// Keeps each event and the thread it ran on at the same index of two lists. It has no lock, since
// callbacks are expected on the engine thread only.
struct ThreadListener final : PlexoraRewardListener {
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  void note(const char* e) {
    events.push_back(e);
    threads.push_back(std::this_thread::get_id());
  }
  void onRewardAdLoaded() override { note("loaded"); }
  void onRewardAdFailedToLoad() override { note("failed"); }
  void onUserEarnedReward() override { note("earned"); }
};

TEST_F(JniBridgeTest, CallbacksFromAnSdkThreadRunOnTheEngineThread) {
  ThreadListener listener;
  Plexora::setPlexoraRewardListener(&listener);
  jclass ad = standIn("PlexoraRewardedAd");
  jintArray events = env_->NewIntArray(3);
  // The codes stand for loaded, failed and earned, as the order of events expected below shows.
  const jint order[3] = {0, 1, 2};
  env_->SetIntArrayRegion(events, 0, 3, order);
  env_->CallStaticVoidMethod(ad, env_->GetStaticMethodID(ad, "reportFromSdkThread", "([I)V"), events);
  ASSERT_FALSE(env_->ExceptionCheck());
  env_->DeleteLocalRef(events);
  env_->DeleteLocalRef(ad);

  // The SDK thread has returned; nothing has run yet.
  EXPECT_TRUE(listener.events.empty());
  // Even the global flag waits for the engine, so game code never sees it change in the middle of
  // a frame.
  EXPECT_FALSE(LockManage);
  // A single frame delivers all the queued reports, in the order the SDK thread made them.
  engine_->stepFrames(1);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"loaded", "failed", "earned"}));
  // The test thread steps the engine, so it is the engine thread here.
  for (std::thread::id id : listener.threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_TRUE(LockManage);
}

}  // namespace
