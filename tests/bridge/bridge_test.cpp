// The bridge classes, their host-answer rules and the reward callbacks, seen through the
// recording host.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/globals.h"
#include "bridge/ad_sponsor.h"
#include "bridge/host_answers.h"
#include "bridge/icon_ad_rect.h"
#include "bridge/plexora.h"
#include "bridge/plexora_reward_listener.h"
#include "bridge/pxr_native_jni.h"
#include "bridge/reward_callbacks.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/null_backend.h"
#include "hop/trace.h"
#include "recording/recording_host.h"

namespace {

using Args = std::vector<int>;

// Each callback has its own counter, so a test can tell which one fired and how often. The
// optional hook lets a test act from inside the reward callback, and assigning an empty listener
// clears both counters and hook.
struct CountingListener final : PlexoraRewardListener {
  int loaded = 0, failed = 0, earned = 0;
  std::function<void()> onEarned;
  void onRewardAdLoaded() override { ++loaded; }
  void onRewardAdFailedToLoad() override { ++failed; }
  // The count goes up before the hook runs, so a hook that unregisters this listener still leaves
  // the reward counted. The hook is tested first because calling an empty std::function throws.
  void onUserEarnedReward() override {
    ++earned;
    if (onEarned) onEarned();
  }
};

// The bridge reaches its host and listener through process-wide state, so both ends of a test
// reset it. Googletest builds a new fixture per test, which also gives each one a recording host
// with no earlier calls or answers.
class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGlobals();
    setHostBridge(&host);
  }
  // The host is unhooked here because the member it points to is destroyed right after TearDown,
  // and the global pointer would otherwise dangle into the next test.
  void TearDown() override {
    setHostBridge(nullptr);
    resetGlobals();
  }
  RecordingHost host;
};

// Each row runs one bridge function and compares the single call the host saw with the Java class,
// method, JNI signature and arguments the row names. showIconAd is absent because its arguments
// depend on the engine's view; the engine fixture below covers it.
TEST_F(BridgeTest, EachOperationCallsItsJavaMethod) {
  struct Case {
    // Only a label for the failure message; the two rectangle banner rows differ by it, one
    // passing the plain number and one the enum.
    const char* op;
    std::function<void()> run;
    const char* javaClass;
    const char* method;
    const char* signature;
    Args args;
  };
  // The JNI form of a method without parameters that returns a String.
  const char* str = "()Ljava/lang/String;";
  const std::vector<Case> cases = {
      {"showMoreApps", [] { Plexora::showMoreApps(); }, "Plexora", "moreApps", "()V", {}},
      {"showRewardAds", [] { Plexora::showRewardAds(); }, "Plexora", "RewardVideoAD", "()V", {}},
      {"showInterstitialAds", [] { Plexora::showInterstitialAds(); }, "Plexora", "interstitialAd", "()V", {}},
      {"isInterstitalADLoaded", [] { Plexora::isInterstitalADLoaded(); }, "Plexora", "isLoadinterstitialAd", str, {}},
      {"isIconADLoaded", [] { Plexora::isIconADLoaded(); }, "Plexora", "isIconLoaded", str, {}},
      {"showBannerAdsTop", [] { Plexora::showBannerAdsTop(); }, "Plexora", "bannerAdTop", "()V", {}},
      {"hideBannerAds", [] { Plexora::hideBannerAds(); }, "Plexora", "hideBanner", "()V", {}},
      {"showRectangleBanner", [] { Plexora::showRectangleBanner(1); }, "Plexora", "showRectangleBanner", "(I)V", {1}},
      {"showRectangleBanner enum",
       [] { Plexora::showRectangleBanner(Plexora::RectangleBannerBottomCentre); }, "Plexora",
       "showRectangleBanner", "(I)V", {1}},
      {"hideRectangleBanner", [] { Plexora::hideRectangleBanner(); }, "Plexora", "rectangleBannerHide", "()V", {}},
      {"getBannerHeight", [] { Plexora::getBannerHeight(); }, "Plexora", "bannerHeight", str, {}},
      {"AppOpenMethod", [] { AdSponsor::AppOpenMethod(); }, "AdSponsor", "AppOpenMethod", "()V", {}},
      {"RateGame", [] { AdSponsor::RateGame(); }, "AdSponsor", "Review_Popup", "()V", {}},
      {"showVideoSponsorAds", [] { AdSponsor::showVideoSponsorAds(); }, "AdSponsor", "showVideoSponsorAdsMethod", "()V", {}},
      {"hideNativeAds", [] { PXRNativeJNI::hideNativeAds(); }, "PXRNativeJNI", "hideNativeAds", "()V", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // Without clearing, calls from earlier rows would pile up and both the count of one and
    // front() would be about the wrong call.
    host.clearCalls();
    c.run();
    // An assertion rather than an expectation, since front() on an empty list is undefined.
    ASSERT_EQ(host.calls().size(), 1u);
    const RecordingHost::Call& call = host.calls().front();
    EXPECT_EQ(call.javaClass, c.javaClass);
    EXPECT_EQ(call.method, c.method);
    EXPECT_EQ(call.signature, c.signature);
    EXPECT_EQ(call.args, c.args);
  }
}

// The comparison is exact: case and surrounding spaces matter, and null counts as no. The last row
// keeps the answer YES but marks the method missing, so it passes only if missing outranks a
// stored answer.
TEST_F(BridgeTest, QueriesAreTrueExactlyForYes) {
  struct Case {
    std::optional<std::string> answer;  // nullopt: the method returns null
    bool missing;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"YES", false, true},  {"yes", false, false}, {"YES ", false, false}, {" YES", false, false},
      {"", false, false},    {"NO", false, false},  {std::nullopt, false, false},
      {"YES", true, false},  // the method is missing
  };
  for (const char* method : {"isLoadinterstitialAd", "isIconLoaded"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(method) + " answering '" + c.answer.value_or("<null>") + "'" +
                   (c.missing ? " (missing)" : ""));
      // Answer and missing flag are both written for every row, so nothing set by the row before
      // leaks into this one.
      host.setAnswer(method, c.answer);
      host.setMissing(method, c.missing);
      bool got = std::string(method) == "isIconLoaded" ? Plexora::isIconADLoaded()
                                                      : Plexora::isInterstitalADLoaded();
      EXPECT_EQ(got, c.expected);
    }
  }
}

// Leading white space and one sign are accepted, then digits are read up to the first other
// character: "12.9" stops at the dot and gives 12, while "- 5" has no digit right after its sign
// and gives 0.
TEST_F(BridgeTest, BannerHeightReadsLeadingDecimalNumber) {
  struct Case {
    std::optional<std::string> answer;
    int expected;
  };
  // The limits are tested from both sides: 2147483647 is kept, but one more gives 0 rather than
  // being clamped to INT_MAX. The very long numbers check that overflow during parsing ends the
  // same way.
  const std::vector<Case> cases = {
      {"50", 50},
      {"  42px", 42},
      {"\t\n 8", 8},
      {"abc", 0},
      {"", 0},
      {std::nullopt, 0},
      {"-7", -7},
      {"+5", 5},
      {"- 5", 0},
      {"12.9", 12},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", 0},  // out of range: not a height
      {"99999999999999999999999999", 0},
      {"-99999999999999999999999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.answer.value_or("<null>") + "'");
    host.setAnswer("bannerHeight", c.answer);
    EXPECT_EQ(Plexora::getBannerHeight(), c.expected);
  }
  // The stored 50 would be a valid height, so the 0 below can only come from the method being
  // missing.
  host.setAnswer("bannerHeight", "50");
  host.setMissing("bannerHeight");
  EXPECT_EQ(Plexora::getBannerHeight(), 0);
}

// The input is the icon's centre and size in design units with y pointing up; the result is its
// top-left corner and size in pixels with y pointing down. No host or globals are involved, so
// this needs no fixture.
TEST(IconAdRect, ConvertsDesignRectangleToScreenPixels) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Screen size, design size, then the scale of each axis: 540 / 768 = 0.703125 and 960 / 1024 =
  // 0.9375. The axes scale independently, so a square icon need not stay square.
  const ViewMetrics portrait{{540, 960}, {768, 1024}, 540.0f / 768, 960.0f / 1024};
  const ViewMetrics landscape{{1920, 1080}, {1024, 768}, 1920.0f / 1024, 1080.0f / 768};
  struct Case {
    const char* name;
    ViewMetrics view;
    float x, y, w, h;
    PixelRect expected;
  };
  // Landscape traced: the scales are 1.875 and 1.40625, so left = 960 - 50 * 1.875 = 866.25 and
  // top = 540 - 50 * 1.40625 = 469.69, cut to 866 and 469. The row left of the screen gives about
  // -0.53, which truncates to 0 where rounding down would give -1. Huge and NaN inputs need their
  // own handling because converting such a float to int is undefined in C++.
  const std::vector<Case> cases = {
      // left = 270 + 246 * 0.703125, top = 480 + 361.5 * 0.9375, 70.3125 x 79.6875
      {"character selection icon", portrait, 680, 108, 100, 85, {442, 818, 70, 79}},
      {"hidden: zero rectangle at the origin", portrait, 0, 0, 0, 0, {0, 960, 0, 0}},
      {"centre of the design", portrait, 384, 512, 0, 0, {270, 480, 0, 0}},
      {"landscape", landscape, 512, 384, 100, 100, {866, 469, 187, 140}},
      {"left of the screen truncates towards zero", portrait, 0, 1024, 1.5f, 0, {0, 0, 1, 0}},
      {"huge values clamp", portrait, -1e30f, -1e30f, 1e30f, 1e30f, {INT_MIN, INT_MAX, INT_MAX, INT_MAX}},
      {"not a number", portrait, nan, 0, nan, 0, {0, 960, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(iconAdPixels(c.x, c.y, c.w, c.h, c.view), c.expected);
  }
}

// The first three callbacks arrive with no listener registered and must pass without touching a
// null pointer. After that each event has to raise only its own counter on whichever listener is
// registered at that moment.
TEST_F(BridgeTest, RewardCallbacksReachTheCurrentListener) {
  // Loaded marks a reward video as available even when nobody listens.
  PlexoraOnRewardADLoaded();
  // The flag is set by the callback itself, not by a listener.
  EXPECT_TRUE(LockManage);
  PlexoraOnRewardAdFailedToLoad();
  PlexoraOnUserEarnedReward();

  CountingListener first, second;
  Plexora::setPlexoraRewardListener(&first);
  EXPECT_EQ(plexoraRewardListener, &first);
  PlexoraOnRewardADLoaded();
  PlexoraOnRewardAdFailedToLoad();
  PlexoraOnRewardAdFailedToLoad();
  PlexoraOnUserEarnedReward();
  EXPECT_EQ(first.loaded, 1);
  EXPECT_EQ(first.failed, 2);
  EXPECT_EQ(first.earned, 1);

  // The first listener must stay at one reward after this, which shows that only the latest
  // registration is called.
  Plexora::setPlexoraRewardListener(&second);  // replaces, does not add
  PlexoraOnUserEarnedReward();
  EXPECT_EQ(first.earned, 1);
  EXPECT_EQ(second.earned, 1);

  // Removal leaves a null pointer, and the events that follow must not reach the second listener,
  // whose counters stay where they were.
  Plexora::removePlexoraRewardListener();
  EXPECT_EQ(plexoraRewardListener, nullptr);
  PlexoraOnRewardADLoaded();
  PlexoraOnUserEarnedReward();
  EXPECT_EQ(second.loaded, 0);
  EXPECT_EQ(second.earned, 1);
}

// The hook clears the global pointer while the listener's own method is still running, so the
// callback must not rely on that pointer afterwards. The second reward finds nobody, which keeps
// the count at 1.
TEST_F(BridgeTest, ListenerMayRemoveItselfWhenRewarded) {
  CountingListener l;
  l.onEarned = [] { Plexora::removePlexoraRewardListener(); };
  Plexora::setPlexoraRewardListener(&l);
  PlexoraOnUserEarnedReward();
  PlexoraOnUserEarnedReward();
  EXPECT_EQ(l.earned, 1);
  EXPECT_EQ(plexoraRewardListener, nullptr);
}

// With no host the void calls are dropped and the queries fall back to false and 0. The fixture's
// host still exists but is unhooked, so its empty call list shows that nothing reached it by
// another way.
TEST_F(BridgeTest, NoHostMeansNothingHappens) {
  setHostBridge(nullptr);
  Plexora::showRewardAds();
  PXRNativeJNI::hideNativeAds();
  EXPECT_FALSE(Plexora::isInterstitalADLoaded());
  EXPECT_EQ(Plexora::getBannerHeight(), 0);
  EXPECT_TRUE(host.calls().empty());
}

// The emulated SDK behind --ads, stepped in frames of 1/60 s as the engine does.
class RecordedAdsTest : public BridgeTest {
 protected:
  // Seconds become whole frames by rounding, so 4.9 s is 294 frames and 5.1 s is 306. Plain
  // truncation could lose a frame when the product lands just under a whole number.
  void run(double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) host.advance(1.0 / 60);
  }
  // Registered by address, so it has to outlive the registration; the reset in TearDown drops the
  // pointer before this member is destroyed.
  CountingListener listener;
};

// No mode is set here, so this also fixes what a new recording host does by default: interstitial,
// icon and banner are ready at once and a video pays after 5 s.
TEST_F(RecordedAdsTest, ReadyPaysTheRewardWhenTheVideoEnds) {
  Plexora::setPlexoraRewardListener(&listener);
  EXPECT_TRUE(Plexora::isInterstitalADLoaded());
  EXPECT_TRUE(Plexora::isIconADLoaded());
  EXPECT_EQ(Plexora::getBannerHeight(), RecordingHost::kBannerHeight);
  EXPECT_FALSE(LockManage);  // reported on the engine thread, from the next frame on
  run(1.0 / 60);
  EXPECT_TRUE(LockManage);
  EXPECT_EQ(listener.loaded, 1);

  Plexora::showRewardAds();
  Plexora::showRewardAds();  // a second tap while the video plays changes nothing
  // The two runs bracket the 5 s mark: 294 frames are too few, 12 more make 306 and the reward has
  // come. Had the second tap started or queued another video, the counts of rewards or failures
  // below would differ.
  run(4.9);
  EXPECT_EQ(listener.earned, 0);
  run(0.2);
  EXPECT_EQ(listener.earned, 1);
  EXPECT_EQ(listener.loaded, 2);  // the next video is ready
  EXPECT_EQ(listener.failed, 0);

  // A second full round shows that the video loaded after the first one can really be shown and
  // paid.
  Plexora::showRewardAds();
  run(5.1);
  EXPECT_EQ(listener.earned, 2);
}

TEST_F(RecordedAdsTest, SlowGetsReadyAfterTenSeconds) {
  host.setAdMode(AdMode::slow);
  Plexora::setPlexoraRewardListener(&listener);
  EXPECT_FALSE(Plexora::isInterstitalADLoaded());
  EXPECT_EQ(Plexora::getBannerHeight(), 0);
  Plexora::showRewardAds();
  // Asking before a video has loaded is answered by a failure, and like the other callbacks it
  // arrives on the next frame rather than inside the call.
  run(1.0 / 60);
  EXPECT_EQ(listener.failed, 1);
  // Together with the first frame this is 589 frames, about 9.82 s, just short of the 10 s wait.
  // The 18 frames added below bring it to 607, about 10.12 s.
  run(9.8);
  EXPECT_FALSE(Plexora::isInterstitalADLoaded());
  EXPECT_FALSE(LockManage);
  run(0.3);
  EXPECT_TRUE(Plexora::isInterstitalADLoaded());
  EXPECT_TRUE(LockManage);
  EXPECT_EQ(listener.loaded, 1);
  // The earlier refusal leaves nothing behind: once a video has loaded, a new request plays and
  // pays as usual.
  Plexora::showRewardAds();
  run(5.1);
  EXPECT_EQ(listener.earned, 1);
}

TEST_F(RecordedAdsTest, NoneAndFailNeverPay) {
  for (AdMode mode : {AdMode::none, AdMode::fail}) {
    SCOPED_TRACE(adModeName(mode));
    // Both modes share one fixture, so globals and counters are cleared by hand. The listener is
    // registered only after the reset, which would otherwise drop it again.
    resetGlobals();
    listener = {};
    host.setAdMode(mode);
    Plexora::setPlexoraRewardListener(&listener);
    Plexora::showRewardAds();
    // Long enough to pass both the 5 s of a video and the 10 s of slow loading, so a late reward
    // or load would show.
    run(30);
    EXPECT_EQ(listener.loaded, 0);
    EXPECT_EQ(listener.earned, 0);
    EXPECT_FALSE(LockManage);
    // fail: the SDK's own preload fails, then the video asked for; none: nothing ever answers.
    EXPECT_EQ(listener.failed, mode == AdMode::fail ? 2 : 0);
    // The fail mode concerns videos only, so the interstitial still reports as loaded.
    EXPECT_EQ(Plexora::isInterstitalADLoaded(), mode == AdMode::fail);
  }
}

// Starting from none, every ready answer below must come from the setters. It also fixes the order
// of precedence: a fixed answer hides the emulated state without changing it, so the height is 75
// again once the answer is cleared.
TEST_F(RecordedAdsTest, ScriptedChangesTakeEffectAtOnce) {
  host.setAdMode(AdMode::none);
  host.setInterstitialReady(true);
  host.setBannerHeight(75);
  host.setIconReady(true);
  EXPECT_TRUE(Plexora::isInterstitalADLoaded());
  EXPECT_TRUE(Plexora::isIconADLoaded());
  EXPECT_EQ(Plexora::getBannerHeight(), 75);
  host.setAnswer("bannerHeight", "12");  // a fixed answer wins over the SDK state
  EXPECT_EQ(Plexora::getBannerHeight(), 12);
  host.clearAnswer("bannerHeight");
  EXPECT_EQ(Plexora::getBannerHeight(), 75);

  Plexora::setPlexoraRewardListener(&listener);
  // The delay counts in advanced frames, not wall time: after 30 frames nothing has come, after
  // 66, or 1.1 s, the reward has. It arrives even though the mode itself never pays.
  host.fireLater(RecordingHost::RewardEvent::earned, 1.0);
  run(0.5);
  EXPECT_EQ(listener.earned, 0);
  run(0.6);
  EXPECT_EQ(listener.earned, 1);

  // Switching to ready mid-run reports a loaded video on the next frame.
  host.setAdMode(AdMode::ready);
  run(1.0 / 60);
  EXPECT_EQ(listener.loaded, 1);
}

// A host without the method still logs the attempt, marked as not found, but no video starts.
TEST_F(RecordedAdsTest, MissingVoidMethodIsLoggedButDoesNothing) {
  host.setMissing("RewardVideoAD");
  Plexora::setPlexoraRewardListener(&listener);
  // Lets the preload report pass before the call is made.
  run(1.0 / 60);
  Plexora::showRewardAds();
  run(6);
  // Asserted because the next line dereferences the result.
  ASSERT_NE(host.last("RewardVideoAD"), nullptr);
  EXPECT_FALSE(host.last("RewardVideoAD")->found);
  EXPECT_EQ(listener.earned, 0);
  EXPECT_EQ(host.count("RewardVideoAD"), 1);
}

// With a running engine: its view, its trace and its frames.
class BridgeEngineTest : public BridgeTest {
 protected:
  // The null backend gives a 540 x 960 screen without a window, and with the 768 x 1024 design the
  // scales are those of the portrait cases above. Other kinds of trace line are dropped, so the
  // indexes used by the tests count bridge calls and callbacks only.
  BridgeEngineTest() {
    hop::EngineConfig config;
    config.backend = std::make_unique<hop::NullBackend>(hop::Platform::android, hop::Size{540, 960});
    engine = std::make_unique<hop::Engine>(std::move(config));
    engine->director().setDesignResolution(768, 1024);
    engine->trace().setCallback([this](const std::string& line) {
      auto j = nlohmann::json::parse(line);
      if (j["kind"] == "bridge" || j["kind"] == "callback") lines.push_back(j);
    });
  }
  std::unique_ptr<hop::Engine> engine;
  std::vector<nlohmann::json> lines;
};

// The bridge takes the view from the running engine, as the caller passes design units only.
// Hiding is not a Java method of its own: it sends showIconAd an empty rectangle, whose top is 960
// because design y 0 is the bottom edge.
TEST_F(BridgeEngineTest, IconAdUsesTheEnginesView) {
  Plexora::showIconAd(680, 108, 100, 85);
  Plexora::hideIconAd();
  ASSERT_EQ(host.count("showIconAd"), 2);
  EXPECT_EQ(host.calls()[0].args, (Args{442, 818, 70, 79}));
  EXPECT_EQ(host.calls()[1].args, (Args{0, 960, 0, 0}));
}

// A void call and a call to a missing method both trace a null result, while an answered query
// traces its string. Callbacks go into the same stream, in the order they happened.
TEST_F(BridgeEngineTest, EveryCallAndCallbackIsTraced) {
  Plexora::showIconAd(680, 108, 100, 85);
  Plexora::isInterstitalADLoaded();
  host.setMissing("bannerHeight");
  Plexora::getBannerHeight();
  PlexoraOnUserEarnedReward();
  // Asserted first, since the checks below index into the list.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["class"], "Plexora");
  EXPECT_EQ(lines[0]["method"], "showIconAd");
  EXPECT_EQ(lines[0]["sig"], "(IIII)V");
  EXPECT_EQ(lines[0]["args"], nlohmann::json::parse("[442, 818, 70, 79]"));
  EXPECT_TRUE(lines[0]["result"].is_null());
  EXPECT_EQ(lines[1]["method"], "isLoadinterstitialAd");
  EXPECT_EQ(lines[1]["sig"], "()Ljava/lang/String;");
  EXPECT_EQ(lines[1]["result"], "YES");
  EXPECT_EQ(lines[2]["method"], "bannerHeight");
  EXPECT_TRUE(lines[2]["result"].is_null());  // missing
  EXPECT_EQ(lines[3]["kind"], "callback");
  EXPECT_EQ(lines[3]["name"], "PlexoraOnUserEarnedReward");
}

// Once attached, the host is moved on by the engine's own frames, so this test never advances it
// directly.
TEST_F(BridgeEngineTest, AttachedHostDeliversOnEngineFrames) {
  host.attach(*engine);
  CountingListener listener;
  Plexora::setPlexoraRewardListener(&listener);
  engine->stepFrames(2);
  EXPECT_TRUE(LockManage);
  EXPECT_EQ(listener.loaded, 1);
  Plexora::showRewardAds();
  engine->advance(4.9);
  EXPECT_EQ(listener.earned, 0);
  engine->advance(0.2);
  EXPECT_EQ(listener.earned, 1);
  // The reward and the next load are reported in that order, so the load is the last line traced.
  EXPECT_EQ(lines.back()["name"], "PlexoraOnRewardADLoaded");  // the next video
}

// Each global is first moved off its start value, so one that the reset forgets would show. MUSIC
// and CHARACTER_NO start at 1 and IsMoreGames at true, so zeroing everything would not do.
TEST(Globals, ResetRestoresStartValuesAndKeysFillIn) {
  MUSIC = 0;
  soundID = 7;
  MuteSnd2 = 9;
  CHARACTER_NO = 3;
  CHARVID_CHECK[1] = 1;
  LEVEL_NO = 5;
  LevelValue[9] = 4;
  IsMoreGames = false;
  iPhone5 = true;
  ToolPosI5 = BtnPosI5 = 120;
  RateUsManage = LockManage = true;
  CountingListener l;
  // Points at a local, so the reset below must also clear it before the test ends.
  plexoraRewardListener = &l;
  WinSize = ResolutionSize = {540, 960};
  Device_Resosultion_Height = 960;

  resetGlobals();
  EXPECT_EQ(MUSIC, 1);
  EXPECT_EQ(soundID, 0);
  EXPECT_EQ(MuteSnd2, 0);
  EXPECT_EQ(CHARACTER_NO, 1);
  // One element was changed above, but the whole array is checked, as it is for LevelValue.
  for (int v : CHARVID_CHECK) EXPECT_EQ(v, 0);
  EXPECT_EQ(LEVEL_NO, 0);
  for (int v : LevelValue) EXPECT_EQ(v, 0);
  EXPECT_TRUE(IsMoreGames);
  EXPECT_FALSE(iPhone5);
  EXPECT_EQ(ToolPosI5, 0);
  EXPECT_EQ(BtnPosI5, 0);
  EXPECT_FALSE(RateUsManage);
  EXPECT_FALSE(LockManage);
  EXPECT_EQ(plexoraRewardListener, nullptr);
  EXPECT_EQ(WinSize, hop::Size(0, 0));
  EXPECT_EQ(ResolutionSize, hop::Size(0, 0));
  EXPECT_EQ(Device_Resosultion_Height, 0);

  // These strings are pinned character by character, since a changed save key would no longer find
  // values stored under the old one.
  EXPECT_EQ(levelPlayKey(9), "LevelPlay9");
  EXPECT_EQ(selectedLockOpenKey(2, 4), "Selected_LockOpen_2_4");
  EXPECT_STREQ(kFirstTimeRateUsKey, "FirstTimeRateUs");
}

}  // namespace
