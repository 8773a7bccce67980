// The desktop host and the recording host with modal ads stand on one emulated ad SDK: fed the
// same calls, taps and script commands, frame by frame, they give the same answers, the same
// callbacks and the same `host` lines, in each --ads mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/globals.h"
#include "bridge/host_bridge.h"
#include "desktop/desktop_host.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/null_backend.h"
#include "hop/trace.h"
#include "recording/recording_host.h"

namespace {

using Lines = std::vector<std::string>;

constexpr hop::Vec2 kClose{703, 959};      // the close button, top right
constexpr hop::Vec2 kRectangle{384, 140};  // on the rectangle banner, bottom centre
constexpr hop::Vec2 kTopBanner{384, 1010};

// One thing done to the host at a moment of game time.
struct Step {
  double at;
  std::function<std::string(AdSdkHost&)> run;  // what it answered, "" for nothing
};

std::string query(AdSdkHost& h, const char* method) {
  return std::string(method) + "=" + h.callString(kPlexoraClass, method, "()Ljava/lang/String;").value_or("null");
}
std::string call(AdSdkHost& h, const char* javaClass, const char* method, std::vector<int> args = {}) {
  h.callVoid(javaClass, method, "()V", args);
  return "";
}
// A finger where the router would ask the host first.
std::string tap(AdSdkHost& h, hop::Vec2 p) {
  const char* target = h.touchTarget(p);
  if (target) h.touchBegan(p);
  return std::string("tap=") + (target ? target : "game");
}

// The same moments for every mode.
const std::vector<Step>& script() {
  static const std::vector<Step> steps = {
      {0.5, [](AdSdkHost& h) { return query(h, "isLoadinterstitialAd"); }},
      {0.5, [](AdSdkHost& h) { return query(h, "isIconLoaded"); }},
      {0.5, [](AdSdkHost& h) { return query(h, "bannerHeight"); }},
      {1.0, [](AdSdkHost& h) { return call(h, kPlexoraClass, "RewardVideoAD"); }},
      {1.5, [](AdSdkHost& h) { return tap(h, {384, 512}); }},  // on the video, not its close button
      {7.0, [](AdSdkHost& h) { return tap(h, kClose); }},
      {8.0, [](AdSdkHost& h) { return call(h, kPlexoraClass, "interstitialAd"); }},
      {9.0, [](AdSdkHost& h) { return tap(h, kClose); }},  // not shown yet
      {9.0, [](AdSdkHost& h) {
         h.back();  // cannot be closed yet either
         return "";
       }},
      {11.5, [](AdSdkHost& h) { return tap(h, kClose); }},
      {11.6, [](AdSdkHost& h) { return query(h, "isLoadinterstitialAd"); }},
      {12.0, [](AdSdkHost& h) { return call(h, kAdSponsorClass, "AppOpenMethod"); }},
      {15.5, [](AdSdkHost& h) {
         h.back();
         return "";
       }},
      {16.0, [](AdSdkHost& h) { return call(h, kPlexoraClass, "bannerAdTop"); }},
      {16.0, [](AdSdkHost& h) { return call(h, kPlexoraClass, "showRectangleBanner", {1}); }},
      {16.5, [](AdSdkHost& h) { return tap(h, kRectangle); }},
      {16.5, [](AdSdkHost& h) { return tap(h, kTopBanner); }},
      {17.0, [](AdSdkHost& h) { return call(h, kPlexoraClass, "RewardVideoAD"); }},
      {19.0, [](AdSdkHost& h) {
         h.reportReward(AdControl::Reward::earned);  // the script's own report
         return "";
       }},
      {23.0, [](AdSdkHost& h) { return tap(h, kClose); }},
      {23.5, [](AdSdkHost& h) { return tap(h, kRectangle); }},
      // The host's own pages, alike in every mode.
      {24.0, [](AdSdkHost& h) { return call(h, kAdSponsorClass, "Review_Popup"); }},
      {24.2, [](AdSdkHost& h) { return tap(h, kClose); }},  // the rating dialog has none
      {24.5, [](AdSdkHost& h) { return tap(h, {514, 422}); }},  // Later
      {25.0, [](AdSdkHost& h) { return call(h, kPlexoraClass, "moreApps"); }},
      {25.5, [](AdSdkHost& h) { return tap(h, {384, 165}); }},  // Visit the store
      {26.0, [](AdSdkHost& h) { return tap(h, kClose); }},
      {26.5, [](AdSdkHost& h) { return call(h, kAdSponsorClass, "showVideoSponsorAdsMethod"); }},
  };
  return steps;
}

// Runs the script against a host made on a fresh engine; what it answered and what the trace
// shows of callbacks and host lines, each as "t what".
Lines play(AdMode mode, bool desktop, bool modal = true) {
  resetGlobals();
  hop::EngineConfig config;
  config.backend = std::make_unique<hop::NullBackend>(hop::Platform::android, hop::Size{540, 960});
  hop::Engine engine(std::move(config));
  engine.director().setDesignResolution(768, 1024);
  Lines seen;
  auto stamp = [&](double t, const std::string& what) {
    char at[16];
    std::snprintf(at, sizeof at, "%.2f ", t);
    seen.push_back(at + what);
  };
  engine.trace().setCallback([&](const std::string& line) {
    const nlohmann::json j = nlohmann::json::parse(line);
    const double t = j["t"].get<double>();
    if (j["kind"] == "callback") stamp(t, j["name"].get<std::string>());
    if (j["kind"] == "host") {
      std::string what = "host " + j["op"].get<std::string>();
      if (const std::string about = j.value("ad", j.value("text", "")); !about.empty()) what += " " + about;
      if (j.contains("watched")) what += j["watched"].get<bool>() ? " watched" : " unwatched";
      if (j.contains("byUser") && !j["byUser"].get<bool>()) what += " by itself";
      stamp(t, what);
    }
  });

  std::unique_ptr<DesktopHost> desk;
  std::unique_ptr<RecordingHost> rec;
  AdSdkHost* host = nullptr;
  if (desktop) {
    // The store link opens at once, as in the studio's runs (the parent gate has tests of its own).
    desk = std::make_unique<DesktopHost>(engine, mode, /*parentGate=*/false);
    host = desk.get();
  } else {
    rec = std::make_unique<RecordingHost>(mode, AdSdk::Options{.modal = modal, .parentGate = false});
    rec->attach(engine);
    host = rec.get();
  }
  setHostBridge(host);
  size_t next = 0;
  while (engine.director().time() < 32) {
    const double now = engine.director().time();
    while (next < script().size() && script()[next].at <= now + 1e-6) {
      const std::string answer = script()[next++].run(*host);
      if (!answer.empty()) stamp(now, answer);
    }
    if (desk) desk->sync();
    engine.director().step(1.0f / 60);
  }
  setHostBridge(nullptr);
  engine.trace().setCallback({});
  return seen;
}

// The short message of a video that cannot be played, at a time.
std::string message(const char* at) { return std::string(at) + " host message " + AdSdk::kNoVideoMessage; }

}  // namespace

// ready: a video at once, paid after 5 s, the next loaded when it closes; the interstitial and the
// app-open ad let themselves be closed after 3 s (the tap at 9 s and the back key do nothing) and
// the next interstitial is there 2 s after one was shown. slow: nothing before 10 s. none: only
// the message. fail: as ready, but every video fails, the SDK's own preload first.
TEST(AdSdkParity, BothHostsAnswerAndCallBackAlikeInEveryMode) {
  // The rating dialog closes by Later only, the more-games page leads to the store and closes by
  // its button, the sponsor video ends by itself.
  const Lines pages = {"24.00 host show rating",         "24.20 tap=rating",         "24.50 host close rating",
                       "24.50 tap=rating",               "25.00 host show moreApps", "25.50 host open-url",
                       "25.50 tap=moreApps",             "26.00 host close moreApps", "26.00 tap=moreApps",
                       "26.50 host show sponsorVideo",   "31.50 host close sponsorVideo by itself"};
  const struct {
    AdMode mode;
    Lines expected;
  } cases[] = {
      {AdMode::ready,
        {"0.02 PlexoraOnRewardADLoaded",
         "0.50 isLoadinterstitialAd=YES",
         "0.50 isIconLoaded=YES",
         "0.50 bannerHeight=50",
         "1.00 host show rewardVideo",
         "1.50 tap=rewardVideo",
         "6.00 host reward rewardVideo",
         "6.00 PlexoraOnUserEarnedReward",
         "7.00 host close rewardVideo watched",
         "7.00 tap=rewardVideo",
         "7.02 PlexoraOnRewardADLoaded",
         "8.00 host show interstitial",
         "9.00 tap=interstitial",
         "11.00 host close-shown interstitial",
         "11.50 host close interstitial",
         "11.50 tap=interstitial",
         "11.60 isLoadinterstitialAd=YES",
         "12.00 host show appOpen",
         "15.00 host close-shown appOpen",
         "15.50 host close appOpen",
         "16.50 host click rectangleBanner",
         "16.50 tap=rectangleBanner",
         "16.50 host click banner",
         "16.50 tap=banner",
         "17.00 host show rewardVideo",
         "19.02 PlexoraOnUserEarnedReward",
         "22.00 host reward rewardVideo",
         "22.00 PlexoraOnUserEarnedReward",
         "23.00 host close rewardVideo watched",
         "23.00 tap=rewardVideo",
         "23.02 PlexoraOnRewardADLoaded",
         "23.50 host click rectangleBanner",
         "23.50 tap=rectangleBanner"}},
      {AdMode::slow,
        {"0.50 isLoadinterstitialAd=NO",
         "0.50 isIconLoaded=NO",
         "0.50 bannerHeight=0",
         message("1.00"),
         "1.02 PlexoraOnRewardAdFailedToLoad",
         "1.50 tap=game",
         "7.00 tap=game",
         "9.00 tap=game",
         "10.02 PlexoraOnRewardADLoaded",
         "11.50 tap=game",
         "11.60 isLoadinterstitialAd=YES",
         "12.00 host show appOpen",
         "15.00 host close-shown appOpen",
         "15.50 host close appOpen",
         "16.50 host click rectangleBanner",
         "16.50 tap=rectangleBanner",
         "16.50 host click banner",
         "16.50 tap=banner",
         "17.00 host show rewardVideo",
         "19.02 PlexoraOnUserEarnedReward",
         "22.00 host reward rewardVideo",
         "22.00 PlexoraOnUserEarnedReward",
         "23.00 host close rewardVideo watched",
         "23.00 tap=rewardVideo",
         "23.02 PlexoraOnRewardADLoaded",
         "23.50 host click rectangleBanner",
         "23.50 tap=rectangleBanner"}},
      {AdMode::none,
        {"0.50 isLoadinterstitialAd=NO",
         "0.50 isIconLoaded=NO",
         "0.50 bannerHeight=0",
         message("1.00"),
         "1.50 tap=game",
         "7.00 tap=game",
         "9.00 tap=game",
         "11.50 tap=game",
         "11.60 isLoadinterstitialAd=NO",
         "16.50 tap=game",
         "16.50 tap=game",
         message("17.00"),
         "19.02 PlexoraOnUserEarnedReward",
         "23.00 tap=game",
         "23.50 tap=game"}},
      {AdMode::fail,
        {"0.02 PlexoraOnRewardAdFailedToLoad",
         "0.50 isLoadinterstitialAd=YES",
         "0.50 isIconLoaded=YES",
         "0.50 bannerHeight=50",
         message("1.00"),
         "1.02 PlexoraOnRewardAdFailedToLoad",
         "1.50 tap=game",
         "7.00 tap=game",
         "8.00 host show interstitial",
         "9.00 tap=interstitial",
         "11.00 host close-shown interstitial",
         "11.50 host close interstitial",
         "11.50 tap=interstitial",
         "11.60 isLoadinterstitialAd=YES",
         "12.00 host show appOpen",
         "15.00 host close-shown appOpen",
         "15.50 host close appOpen",
         "16.50 host click rectangleBanner",
         "16.50 tap=rectangleBanner",
         "16.50 host click banner",
         "16.50 tap=banner",
         message("17.00"),
         "17.02 PlexoraOnRewardAdFailedToLoad",
         "19.02 PlexoraOnUserEarnedReward",
         "23.00 tap=game",
         "23.50 host click rectangleBanner",
         "23.50 tap=rectangleBanner"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(adModeName(c.mode));
    const Lines desktop = play(c.mode, true);
    const Lines recording = play(c.mode, false);
    EXPECT_EQ(desktop, recording);
    Lines expected = c.expected;
    expected.insert(expected.end(), pages.begin(), pages.end());
    EXPECT_EQ(desktop, expected);
  }
  resetGlobals();
}

// Without modal ads (headless runs by default) nothing blocks the game: the full-window ads pass
// unseen, every touch is the game's, and a video pays 5 s after it was asked for, the next one
// loading with it. Only the message of a video that cannot be played is reported.
TEST(AdSdkParity, WithoutModalAdsNothingShowsAndEveryTouchIsTheGames) {
  Lines seen = play(AdMode::ready, false, false);
  std::erase_if(seen, [](const std::string& l) { return l.find("tap=game") != std::string::npos; });
  EXPECT_EQ(seen, (Lines{"0.02 PlexoraOnRewardADLoaded", "0.50 isLoadinterstitialAd=YES", "0.50 isIconLoaded=YES",
                         "0.50 bannerHeight=50", "6.00 PlexoraOnUserEarnedReward", "6.00 PlexoraOnRewardADLoaded",
                         "11.60 isLoadinterstitialAd=YES", "19.02 PlexoraOnUserEarnedReward",
                         "22.00 PlexoraOnUserEarnedReward", "22.00 PlexoraOnRewardADLoaded"}));
  seen = play(AdMode::fail, false, false);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), message("1.00")), 1);
  resetGlobals();
}

TEST(AdSdkIcon, StaysOnItsPlaceInTheGameWhenTheWindowChangesAfterwards) {
  // The game passes window pixels; a window turned or resized later must not move the icon off
  // the frame the game drew for it.
  AdSdk sdk(AdMode::ready, AdSdk::Options{});
  sdk.setIconReady(true);
  const AdLayout upright{{768, 1024}, {540, 960}};
  sdk.setLayout(upright);
  const int rect[4] = {49, 549, 70, 75};
  ASSERT_TRUE(sdk.call(kPlexoraClass, "showIconAd", rect));
  const hop::Rect placed = upright.fromPixels({49, 549, 70, 75});
  EXPECT_EQ(sdk.icon(), placed);
  sdk.setLayout(AdLayout{{768, 1024}, {304, 540}});  // the upright view of a wide window
  EXPECT_EQ(sdk.icon(), placed);
  const int none[4] = {0, 0, 0, 0};
  sdk.call(kPlexoraClass, "showIconAd", none);
  EXPECT_EQ(sdk.icon(), std::nullopt);
}
