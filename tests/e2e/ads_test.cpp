// The emulated ad SDK seen from the outside: banners that take their touches, and the short
// message of a video that cannot be played, on the desktop host and in headless runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace {

using nlohmann::json;

// Closes the app-open ad as soon as its close button shows (the game stands still behind it, from
// 6.45 s to 9.5 s of the script's clock), plays, takes the free character and, once the level map
// has scrolled into place, taps the level 3 card where the rectangle banner covers it.
constexpr const char* kToTheLevelMap =
    "at 9.5 tap 703 959\n"
    "at 11 tapnode ZNV_280721_MSPlayBtn.png\n"
    "at 15 tapnode DLF_25219_CS_Btn1.png 0\n";

CliRun runScript(std::vector<std::string> args, const TempDir& dir, const std::string& script, double seconds) {
  args.insert(args.end(), {"--store", dir.file("store.sqlite"), "--seed", "7", "--trace", "-", "--seconds",
                           std::to_string(seconds), "--script", dir.write("s.txt", script)});
  return runCli(args);
}

}  // namespace

// A native ad view takes the touches that land on it: with the banner up, the level card under it
// is not opened and the tap shows in the trace as the banner's. Without modal ads a headless run
// keeps every touch for the game, as before.
TEST(AdBanners, TheRectangleBannerTakesTheTapsThatLandOnIt) {
  const struct {
    std::vector<std::string> args;
    bool bannerTakes;
  } cases[] = {{{"--offscreen"}, true}, {{"--headless", "--modal-ads"}, true}, {{"--headless"}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    TempDir dir;
    const CliRun run = runScript(c.args, dir, std::string(kToTheLevelMap) + "at 22 tap 250 200\n", 23.5);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int bannerTouches = 0, clicks = 0, level3 = 0;
    for (const json& j : run.trace("input"))
      bannerTouches += j.value("host", "") == "rectangleBanner";
    for (const json& j : run.trace("host")) clicks += j.value("op", "") == "click" && j.value("ad", "") == "rectangleBanner";
    for (const json& j : run.trace("store"))
      level3 += j.value("op", "") == "set" && j.value("key", "") == "LevelPlay3";
    EXPECT_EQ(bannerTouches, c.bannerTakes ? 2 : 0);  // began and ended
    EXPECT_EQ(clicks, c.bannerTakes ? 1 : 0);
    EXPECT_EQ(level3, c.bannerTakes ? 0 : 1);
  }
}

// With --ads fail the unlock's video cannot be played: the SDK says so briefly (a host line) and
// the game hears of the failure in the next frame; nothing else is shown and the badge stays.
TEST(AdMessages, AVideoThatCannotBePlayedSaysSo) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless"}, {"--headless", "--modal-ads"}, {"--offscreen"}}) {
    SCOPED_TRACE(args.back());
    TempDir dir;
    std::vector<std::string> failing = args;
    failing.insert(failing.end(), {"--ads", "fail"});
    const CliRun run = runScript(failing, dir,
                                 "at 9.5 tap 703 959\n"
                                 "at 11 tapnode ZNV_280721_MSPlayBtn.png\n"
                                 "at 15 drag 600 400 100 400 0.3\n"
                                 "at 17 tapnode DLF_25219_CS_Btn1.png 1\n"
                                 "at 18.5 tapnode WVidAdPopBtnY.png\n",
                                 20);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<double> messages, messageAt;  // game time, the script's clock
    for (const json& j : run.trace("host")) {
      if (j.value("op", "") == "message") {
        messages.push_back(j["t"].get<double>());
        messageAt.push_back(j["at"].get<double>());
      }
      EXPECT_NE(j.value("ad", ""), "rewardVideo");
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NEAR(messageAt[0], 18.5, 0.05);
    std::vector<double> failed;
    for (const json& j : run.trace("callback"))
      if (j["name"] == "PlexoraOnRewardAdFailedToLoad") failed.push_back(j["t"].get<double>());
    // The SDK's own preload at the start, then the video asked for.
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_LT(failed[0], 1);
    EXPECT_NEAR(failed[1], messages[0] + 1.0 / 60, 0.01);
  }
}

// The built-in player with modal ads plays through every full-window ad as a child would: it
// waits for the close button, closes the ad, and only then touches the game again. The app-open
// ad, the reward video of the locked character and the interstitials before level 1 and on the
// level-complete screen all show and are closed. Each holds the game still as a phone's activity
// in front of it would: the host's countdowns run on its own clock (`at`) while the game's (`t`)
// stands where the ad opened, and the game's sounds pause until it closes.
TEST(ModalAds, TheAutoplayPassesThroughTheAppOpenAdAndTheInterstitials) {
  TempDir dir;
  const CliRun run = runCli({"--headless", "--autoplay", "1", "--ads", "ready", "--modal-ads", "--store",
                             dir.file("store.sqlite"), "--trace", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("level-complete screen: bar at 100 %"), std::string::npos) << run.out;

  struct Shown {
    std::string ad;
    double shown = -1, closeShown = -1, closed = -1;  // the host's clock
    double gameShown = -1, gameClosed = -1;           // the game's
    bool byUser = false;
  };
  std::vector<Shown> ads;
  for (const json& j : run.trace("host")) {
    const std::string op = j.value("op", ""), ad = j.value("ad", "");
    const double at = j["at"].get<double>(), t = j["t"].get<double>();
    if (op == "show") ads.push_back({ad, at, -1, -1, t});
    if (ads.empty() || ads.back().ad != ad) continue;
    if (op == "close-shown") ads.back().closeShown = at;
    if (op == "close") {
      ads.back().closed = at;
      ads.back().gameClosed = t;
      ads.back().byUser = j.value("byUser", false);
    }
  }
  std::vector<std::string> names;
  for (const Shown& a : ads) names.push_back(a.ad);
  EXPECT_EQ(names, (std::vector<std::string>{"appOpen", "rewardVideo", "interstitial", "interstitial"}));
  for (const Shown& a : ads) {
    SCOPED_TRACE(a.ad + " shown at " + std::to_string(a.shown));
    EXPECT_TRUE(a.byUser);
    EXPECT_GE(a.closed, a.ad == "rewardVideo" ? a.shown + 5 : a.closeShown);
    if (a.ad != "rewardVideo") {
      EXPECT_NEAR(a.closeShown, a.shown + 3, 0.02);
    }
    EXPECT_EQ(a.gameClosed, a.gameShown);
  }

  // While an ad shows the game steps no frame (every line carries the frame in which the ad
  // opened) and every touch is the ad's; the sounds pause with the game and resume when it comes
  // back. Each ad is closed by a tap on its close button, and the player keeps its fingers off
  // the banners.
  std::map<std::string, int> closeTaps;
  std::string open;  // the ad that shows, "" when none
  std::int64_t openFrame = -1;
  int backgroundPauses = 0, backgroundResumes = 0;
  for (const json& j : run.trace()) {
    const std::string kind = j.value("kind", ""), op = j.value("op", "");
    if (kind == "host" && op == "show") {
      open = j.value("ad", "");
      openFrame = j["frame"].get<std::int64_t>();
    }
    if (!open.empty()) {
      EXPECT_EQ(j["frame"].get<std::int64_t>(), openFrame) << "under " << open << ": " << j.dump();
      if (kind == "input") {
        EXPECT_TRUE(j.contains("host")) << j.dump();
      }
    }
    if (kind == "host" && op == "close") open.clear();
    if (kind == "sound" && j.value("background", false)) {
      backgroundPauses += op == "pause-all";
      backgroundResumes += op == "resume-all";
      EXPECT_EQ(open.empty(), op == "resume-all") << j.dump();
    }
    if (kind == "input" && op == "began" && j.value("x", 0.0) > 658 && j.value("y", 0.0) > 914)
      ++closeTaps[j.value("host", "the game")];
  }
  EXPECT_EQ(backgroundPauses, static_cast<int>(ads.size()));
  EXPECT_EQ(backgroundResumes, static_cast<int>(ads.size()));
  EXPECT_EQ(closeTaps, (std::map<std::string, int>{{"appOpen", 1}, {"rewardVideo", 1}, {"interstitial", 2}}));
  for (const json& j : run.trace("host")) EXPECT_NE(j.value("op", ""), "click") << j.dump();
}
